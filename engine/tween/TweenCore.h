#pragma once
// The tween runtime behind the handles (internal to engine/tween).
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine::detail {

// Times closer than this to an end count as reaching it (sums of float frame deltas drift).
inline constexpr double kTimeEpsilon = 1e-6;

struct TweenCore {
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Reads the start values; runs once, when the tween first starts or is first moved.
    virtual void Startup() {}
    // Shows eased progress `eased` plus `loopOffset` whole changes (incremental loops); `raw` is the
    // uneased progress of the loop (both mirrored on backward yoyo loops).
    virtual void Apply(float eased, float raw, double loopOffset) {
        (void)eased;
        (void)raw;
        (void)loopOffset;
    }
    // Shows loop `loop` at `position` seconds into it; sequences drive their tweens here.
    virtual void Render(std::int64_t loop, double position, bool fire);
    // Marks the tweens a sequence owns as killed.
    virtual void BuryChildren() {}
    // Fires OnKill of the tweens a sequence owns.
    virtual void FireChildKills() {}

    // Loops to run, -1 for infinite (a tween without length runs once).
    std::int64_t EffectiveLoops() const {
        if (duration <= 0) return 1;
        return loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    }
    // Length without the delay, loops included; infinity for infinite loops.
    double FullDuration() const;
    // False once the target, the link or the written object is destroyed (or being destroyed).
    bool TargetsAlive() const;
    Tween Handle() const;
    Sequence SequenceHandle() const;
    bool Matches(const Object* object) const;

    // Settings and state read every frame come first, together.
    double duration = 0;
    double elapsed = 0; // past the delay, loops included
    double delayElapsed = 0;
    std::int64_t loopIndex = 0; // the loop shown
    std::int64_t completedLoops = 0;
    float delay = 0;
    int loops = 1;
    std::uint32_t version = 0; // grows on every move, so a caller sees that a callback moved the tween
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool autoKill = true;
    bool isSequence = false;
    bool valuesReady = false; // start values read
    bool startFired = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool touched = false; // advanced by a frame at least once
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    Ref<Object> target;
    Ref<GameObject> link;
    Ref<Object> subject;          // the object written to, if any: the tween dies with it too
    bool subjectIsTarget = false; // saves looking the same object up twice
    TweenCore* parent = nullptr;  // the sequence that owns it
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    int configuredLoops = 1; // Complete() caps infinite loops; Restart() brings them back

    // Rarely set, so kept apart: a plain tween stays small. Callbacks are shared so one that replaces
    // itself while it runs stays alive until it returns.
    using Callback = std::shared_ptr<const TweenCallback>;
    struct Extras {
        std::string id;
        // How the log names a failed callback of the tween; shared so a callback that renames its
        // tween does not pull it from under the guard.
        std::shared_ptr<const std::string> failureLabel;
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
        Callback stepAction; // a delayed call's function, at the end of every loop
    };
    std::unique_ptr<Extras> extras;
    Extras& Ext() {
        if (!extras) extras = std::make_unique<Extras>();
        return *extras;
    }
};

// Takes ownership and schedules the tween (it first updates on the next tween stage).
TweenCore* Register(std::unique_ptr<TweenCore> core);
TweenCore* Lookup(std::uint32_t slot, std::uint32_t generation);
// Moves the tween to `time` past its delay. Returns false when a callback killed or moved it.
bool Seek(TweenCore& c, double time, bool fire);
// Marks the tween (and what it owns) killed without callbacks; freed at the end of the next update.
void Bury(TweenCore& c);
// Takes a tween out of the frame loop: a sequence owns it now.
void Adopt(TweenCore& child, TweenCore& parent);
// Kills the tween (completing it first when asked) and fires OnKill; a tween whose target is gone
// is killed without callbacks.
void Kill(TweenCore& c, bool complete);
// Jumps to the end (of the current loop, for infinite loops), fires OnComplete, auto-kills.
void Complete(TweenCore& c);
// Kills `c` (its whole sequence) after one of its callbacks failed.
void Failed(TweenCore& c);

// Runs `f`, which calls callbacks of `c`: a failure is logged and kills `c`.
template <class F> void Guarded(TweenCore& c, F&& f) {
    const std::shared_ptr<const std::string> label = c.extras ? c.extras->failureLabel : nullptr;
    if (!RunGuarded(label ? std::string_view(*label) : std::string_view("tween: a callback"),
                    std::forward<F>(f)))
        Failed(c);
}

// Sets one of the tween's callbacks (an empty function clears it).
inline void SetCallback(TweenCore& c, TweenCore::Callback TweenCore::Extras::*which, TweenCallback fn) {
    c.Ext().*which = fn ? std::make_shared<const TweenCallback>(std::move(fn)) : nullptr;
}

// Calls one of the tween's callbacks; it may replace itself or kill its tween meanwhile.
inline void Fire(const TweenCore& c, TweenCore::Callback TweenCore::Extras::*which) {
    if (!c.extras || !((*c.extras).*which)) return;
    const TweenCore::Callback keep = (*c.extras).*which;
    (*keep)();
}

} // namespace engine::detail
