#pragma once
// Handles to tweens and sequences. A handle is weak: once its tween is killed (or completed and
// auto-killed) it reads inactive and every call on it does nothing.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Object;

enum class LoopType {
    Restart,     // every loop runs from the start value to the end value
    Yoyo,        // odd loops play the eased curve backwards
    Incremental, // every loop adds the change again
};

enum class LinkBehaviour {
    KillOnDestroy, // killed when the linked object is destroyed
    KillOnDisable, // killed when the linked object is deactivated or destroyed
};

using TweenCallback = std::function<void()>;

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    // Ease of the progress; tweens default to OutQuad, sequences to Linear.
    Tween SetEase(Ease ease);
    // Waits this long once, before the first loop (only before the tween has started).
    Tween SetDelay(float seconds);
    // Number of loops, -1 for infinite; 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advanced by unscaled time.
    Tween SetUpdate(bool ignoreTimeScale);
    // Killed (without callbacks) once the target is destroyed; found by Tweens::Kill(target).
    Tween SetTarget(Object* target);
    Tween SetLink(GameObject* link, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    // The end value is an offset from the start value (read when the tween starts).
    Tween SetRelative(bool relative = true);
    // False: the tween stays alive at its end, so it can be restarted.
    Tween SetAutoKill(bool autoKill);
    Tween SetId(std::string id);
    Tween OnStart(TweenCallback fn);        // once, when the tween first starts (after its delay)
    Tween OnUpdate(TweenCallback fn);       // after every step that moved the tween
    Tween OnStepComplete(TweenCallback fn); // at the end of every loop
    Tween OnComplete(TweenCallback fn);     // at the end of the last loop
    Tween OnKill(TweenCallback fn);         // when killed, for any reason but a destroyed target

    // Kills the tween, completing it first when asked.
    void Kill(bool complete = false) const;
    // Jumps to the end (of the current loop when loops are infinite) and fires OnComplete.
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start, delay included, and playing.
    void Restart() const;
    // Moves to `time` past the delay, loops included, without callbacks; at or past the end it completes.
    void Goto(float time) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time past the delay; with `includeLoops` false, the position in the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Length without the delay; infinity for infinite loops.
    float Duration(bool includeLoops = true) const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return slot == o.slot && generation == o.generation; }

protected:
    friend struct detail::TweenCore;
    friend class Sequence;
    detail::TweenCore* Core() const;

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// A timeline of tweens and callbacks, itself a tween. The tweens added to it belong to it: they no longer
// update on their own and their handles no longer control them. Build it before its first update.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end.
    Sequence Append(Tween tween);
    // At the start of the tween, interval or callback added last.
    Sequence Join(Tween tween);
    Sequence Insert(float at, Tween tween);
    // At the start, moving everything else later.
    Sequence Prepend(Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(TweenCallback fn);
    Sequence InsertCallback(float at, TweenCallback fn);
    Sequence JoinCallback(TweenCallback fn);

    Sequence SetEase(Ease ease) { return Same(Tween::SetEase(ease)); }
    Sequence SetDelay(float seconds) { return Same(Tween::SetDelay(seconds)); }
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Same(Tween::SetLoops(loops, type));
    }
    Sequence SetUpdate(bool ignoreTimeScale) { return Same(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence SetTarget(Object* target) { return Same(Tween::SetTarget(target)); }
    Sequence SetLink(GameObject* link, LinkBehaviour b = LinkBehaviour::KillOnDestroy) {
        return Same(Tween::SetLink(link, b));
    }
    Sequence SetAutoKill(bool autoKill) { return Same(Tween::SetAutoKill(autoKill)); }
    Sequence SetId(std::string id) { return Same(Tween::SetId(std::move(id))); }
    Sequence OnStart(TweenCallback fn) { return Same(Tween::OnStart(std::move(fn))); }
    Sequence OnUpdate(TweenCallback fn) { return Same(Tween::OnUpdate(std::move(fn))); }
    Sequence OnStepComplete(TweenCallback fn) { return Same(Tween::OnStepComplete(std::move(fn))); }
    Sequence OnComplete(TweenCallback fn) { return Same(Tween::OnComplete(std::move(fn))); }
    Sequence OnKill(TweenCallback fn) { return Same(Tween::OnKill(std::move(fn))); }

private:
    friend struct detail::TweenCore;
    Sequence Same(const Tween&) const { return *this; }
};

} // namespace engine
