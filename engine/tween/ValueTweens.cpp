/*
 * Builds tweens that read a start value, interpolate towards an end value and hand each result to
 * a setter. The public factories all go through MakeValue, which fills a ValueCore and gives it to
 * Register. After that the runtime drives it: Startup must run before the first Apply, since it
 * fixes the end points and the change between them. Change holds the arithmetic, with
 * specialisations where adding a scaled difference in float would not do.
 */
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace engine {
namespace detail {
namespace {

// Interpolation from a start value by `f` whole changes (f may leave [0, 1]: overshoot, incremental loops).
template <class T> struct Change {
    T change{};
    void Prepare(const T& start, const T& end) { change = end - start; }
    T At(const T& start, double f) const { return start + change * static_cast<float>(f); }
    static T Offset(const T& start, const T& by) { return start + by; }
};

template <> struct Change<double> {
    double change = 0;
    void Prepare(double start, double end) { change = end - start; }
    double At(double start, double f) const { return start + change * f; }
    static double Offset(double start, double by) { return start + by; }
};

template <> struct Change<int> {
    // Held as double so that the difference of two far apart ints does not overflow and fractions
    // of it survive until At rounds.
    double change = 0;
    void Prepare(int start, int end) { change = static_cast<double>(end) - start; }
    // Rounds to nearest instead of truncating; in the default rounding mode halves go to the even
    // number, so 0 to 5 at f = 0.5 gives 2.5 and shows 2.
    int At(int start, double f) const { return static_cast<int>(std::nearbyint(start + change * f)); }
    static int Offset(int start, int by) { return start + by; }
};

// The shortest arc, as an angle about an axis, so it can be scaled past one turn.
template <> struct Change<Quaternion> {
    Vector3 axis = Vector3::right;
    float degrees = 0;
    void Prepare(const Quaternion& start, const Quaternion& end) {
        // The turn from start to end in start's own frame, which is why At multiplies it on the
        // right.
        Quaternion d = Quaternion::Normalize(Quaternion::Inverse(Quaternion::Normalize(start)) * end);
        // q and -q are the same rotation, but a negative w describes the long way round: a 270
        // degree turn becomes 90 degrees about the opposite axis.
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
        d.ToAngleAxis(degrees, axis);
    }
    Quaternion At(const Quaternion& start, double f) const {
        return start * Quaternion::AngleAxis(degrees * static_cast<float>(f), axis);
    }
    static Quaternion Offset(const Quaternion& start, const Quaternion& by) { return start * by; }
};

template <class T> struct ValueCore final : TweenCore {
    void Startup() override {
        if (getter) start = getter();
        // A relative tween treats `given` as an offset: start 2 and given 3 end at 5.
        end = relative ? Change<T>::Offset(start, given) : given;
        change.Prepare(start, end);
    }
    void Apply(float eased, float, double loopOffset) override {
        if (!setter) return;
        const double f = eased + loopOffset;
        // Exact end points bypass the arithmetic, because start + (end - start) can miss `end` by
        // a rounding error.
        setter(f == 1.0 ? end : (f == 0.0 ? start : change.At(start, f)));
    }

    std::function<T()> getter; // empty: the start value is fixed
    std::function<void(T)> setter;
    T given{};
    T start{};
    T end{};
    Change<T> change;
};

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, const T& start, const T& end,
                float duration) {
    auto core = std::make_unique<ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->start = start;
    core->given = end;
    // A negative or NaN duration becomes 0, which EffectiveLoops treats as a single run.
    core->duration = std::max(0.0f, duration);
    return Register(std::move(core))->Handle();
}

} // namespace
} // namespace detail

template <TweenValue T>
Tween Tweens::To(std::function<std::type_identity_t<T>()> getter,
                 std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration) {
    return detail::MakeValue<T>(std::move(getter), std::move(setter), T{}, endValue, duration);
}

template <TweenValue T>
Tween Tweens::ToTarget(Object* target, std::function<std::type_identity_t<T>()> getter,
                       std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration) {
    return To<T>(std::move(getter), std::move(setter), endValue, duration).SetTarget(target);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // With no getter, Startup keeps `from` as the start value.
    return detail::MakeValue<float>({}, std::move(onValue), from, to, duration);
}

// The template bodies are only visible here, so each type TweenValue accepts needs an
// instantiation below or its callers fail to link.
#define ENGINE_TWEEN_VALUE(T)                                                                                \
    template Tween Tweens::To<T>(std::function<T()>, std::function<void(T)>, T, float);                      \
    template Tween Tweens::ToTarget<T>(Object*, std::function<T()>, std::function<void(T)>, T, float);
ENGINE_TWEEN_VALUE(float)
ENGINE_TWEEN_VALUE(double)
ENGINE_TWEEN_VALUE(int)
ENGINE_TWEEN_VALUE(Vector2)
ENGINE_TWEEN_VALUE(Vector3)
ENGINE_TWEEN_VALUE(Vector4)
ENGINE_TWEEN_VALUE(Quaternion)
ENGINE_TWEEN_VALUE(Color)
#undef ENGINE_TWEEN_VALUE

} // namespace engine
