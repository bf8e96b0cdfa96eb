/*
 * Runs the tweens behind the weak handles. A registry owns each core in a numbered slot, and a
 * handle finds its core again by slot and generation. Update walks the top-level tweens and passes
 * each through Advance, which spends the delay and then moves it with Seek or, in the common case,
 * straight through Render. Killing only marks a core and queues its slot; the memory goes in
 * Compact at the end of an update, so code further up the stack may still read a core whose
 * callback killed it. Every move raises the core's version, which lets an outer Seek notice that a
 * callback moved the tween and stop.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace detail {
namespace {

// Owner of one core. The generation equals that of the handles to it and is 0 while the slot is
// free.
struct Slot {
    std::unique_ptr<TweenCore> core;
    std::uint32_t generation = 0;
};

// The vectors hold plain pointers and slot numbers next to the owning slots. Growing `slots` moves
// the owners but not the cores, so pointers in `active` stay valid until Compact or Clear.
struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    // Top-level tweens in creation order; killed and adopted ones stay until the end of an update.
    std::vector<TweenCore*> active;
    std::vector<std::uint32_t> graveyard;
    // Set by Bury and Adopt, so an update in which no tween left the loop skips the compaction.
    bool dirty = false;
    bool updating = false;

    void Clear() {
        active.clear();
        graveyard.clear();
        freeSlots.clear();
        slots.clear();
        slots.resize(1);
        dirty = false;
        updating = false;
    }

    // Drops killed and adopted tweens from the frame loop and frees the killed ones.
    void Compact() {
        // Must run before the cores are freed, because the test reads each core.
        std::erase_if(active, [](const TweenCore* c) { return c->killed || c->parent; });
        for (std::uint32_t s : graveyard) {
            slots[s].core.reset();
            slots[s].generation = 0;
            freeSlots.push_back(s);
        }
        graveyard.clear();
        dirty = false;
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// Never reset, so no stale handle can match a later tween.
std::uint32_t nextGeneration = 0;

const StaticReset resetTweens([] { Reg().Clear(); });

// Set and destroyed, or being destroyed this frame.
template <class T> bool Dead(const Ref<T>& r) {
    // A reference that was never set does not count as dead, so a tween without a target or link
    // keeps running.
    if (!r.WasAssigned()) return false;
    const T* o = r.get();
    return !o || o->IsDestroying();
}

// Kill calls this after Bury, so the tween's handle already reads inactive inside these callbacks.
void FireKill(TweenCore& c) {
    c.FireChildKills();
    Fire(c, &TweenCore::Extras::onKill);
}

// One frame of a top-level tween. The target and link checks come before the playing check, so a
// paused tween also dies with them.
void Advance(TweenCore& c, float dt) {
    if (!c.TargetsAlive()) {
        Bury(c);
        return;
    }
    // TargetsAlive has passed, so an assigned link can be dereferenced here.
    if (c.linkBehaviour == LinkBehaviour::KillOnDisable && c.link.WasAssigned() &&
        !c.link.get()->activeInHierarchy()) {
        Kill(c, false);
        return;
    }
    // With a delta of zero nothing happens at all: no delay is spent and OnUpdate stays silent.
    if (!c.playing || c.complete || !(dt > 0)) return;
    c.touched = true;
    double step = dt;
    if (c.delayElapsed < c.delay) {
        // The frame that ends the delay passes its remainder on. With a delay of 0.5, 0.4375
        // already waited and a step of 0.125, the sum is 0.5625, so 0.0625 moves the tween. The
        // max covers a sum that lies just under the delay but within the tolerance.
        c.delayElapsed += step;
        if (c.delayElapsed < c.delay - kTimeEpsilon) return;
        step = std::max(0.0, c.delayElapsed - c.delay);
        c.delayElapsed = c.delay;
    }
    if (!c.extras && c.startFired) {
        // Without callbacks and inside the loop shown last, only the value changes.
        const double time = c.elapsed + step;
        // With duration 2, loop 1 shown and time 2.75 this is 0.75, so the loop counters and the
        // complete flag stay right as they are. Reaching a loop's end fails the test below and
        // goes through Seek.
        const double inLoop = time - static_cast<double>(c.loopIndex) * c.duration;
        if (inLoop > 0 && inLoop < c.duration - kTimeEpsilon) {
            ++c.version;
            c.elapsed = time;
            c.Render(c.loopIndex, inLoop, true);
            return;
        }
    }
    Seek(c, c.elapsed + step, true);
    // The flags are read again because a callback in Seek may have killed or restarted the tween.
    if (!c.killed && c.complete && c.autoKill) Kill(c, false);
}

// A tween inside a sequence follows its sequence.
bool Controllable(const TweenCore* c, const char* what) {
    if (!c) return false;
    if (c->parent) {
        Log::Warning(std::string("tween: ") + what + " on a tween inside a sequence does nothing");
        return false;
    }
    return true;
}

} // namespace

double TweenCore::FullDuration() const {
    std::int64_t n = EffectiveLoops();
    return n < 0 ? std::numeric_limits<double>::infinity() : duration * static_cast<double>(n);
}

bool TweenCore::TargetsAlive() const {
    return !Dead(target) && !Dead(link) && (subjectIsTarget || !Dead(subject));
}

Tween TweenCore::Handle() const {
    Tween t;
    t.slot = slot;
    t.generation = generation;
    return t;
}

Sequence TweenCore::SequenceHandle() const {
    Sequence s;
    s.slot = slot;
    s.generation = generation;
    return s;
}

bool TweenCore::Matches(const Object* object) const {
    // References can yield null, so a null object could otherwise match by accident.
    if (!object) return false;
    return target.get() == object || static_cast<const Object*>(link.get()) == object;
}

void TweenCore::Render(std::int64_t loop, double position, bool) {
    // A tween without length shows its end value at once.
    float raw = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    // Mirrored before easing, so a backward loop retraces the same curve: raw 0.25 becomes 0.75.
    if (loopType == LoopType::Yoyo && (loop & 1)) raw = 1.0f - raw;
    // The third incremental loop has index 2 and starts two whole changes further on.
    double offset = loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    Apply(Evaluate(ease, raw), raw, offset);
}

TweenCore* Register(std::unique_ptr<TweenCore> core) {
    Registry& r = Reg();
    std::uint32_t s;
    if (!r.freeSlots.empty()) {
        s = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        s = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    TweenCore* c = core.get();
    c->slot = s;
    // Raised before use, so the first tween gets 1 and 0 stays the mark of a free slot.
    c->generation = ++nextGeneration;
    r.slots[s].generation = c->generation;
    r.slots[s].core = std::move(core);
    r.active.push_back(c);
    return c;
}

TweenCore* Lookup(std::uint32_t slot, std::uint32_t generation) {
    Registry& r = Reg();
    // The size check matters after Clear, which shrinks the slots while old handles still exist.
    if (slot == 0 || slot >= r.slots.size()) return nullptr;
    Slot& s = r.slots[slot];
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core.get();
}

void Adopt(TweenCore& child, TweenCore& parent) {
    // The registry keeps owning the child in its slot. Only its entry in `active` goes at the next
    // Compact, and until then the loops skip it by its parent.
    child.parent = &parent;
    Reg().dirty = true;
}

void Bury(TweenCore& c) {
    // Queues a slot only once; a second entry would put it on the free list twice and let two
    // tweens share it.
    if (c.killed) return;
    c.killed = true;
    ++c.version;
    Registry& r = Reg();
    r.graveyard.push_back(c.slot);
    r.dirty = true;
    c.BuryChildren();
}

bool Seek(TweenCore& c, double time, bool fire) {
    // Startup, Render and each callback may kill or move the tween. A nested move raises the
    // version past `v`, and this call then returns without touching the newer state.
    const std::uint32_t v = ++c.version;
    auto moved = [&c, v] { return c.killed || c.version != v; };
    if (!c.valuesReady) {
        // Set before the call, so a nested move does not run Startup again.
        c.valuesReady = true;
        c.Startup();
        if (moved()) return false;
    }
    // A silent move leaves OnStart pending for the first move that fires.
    if (fire && !c.startFired) {
        c.startFired = true;
        Fire(c, &TweenCore::Extras::onStart);
        if (moved()) return false;
    }
    const std::int64_t loops = c.EffectiveLoops();
    const double full = c.FullDuration();
    time = std::max(0.0, time);
    const bool atEnd = loops >= 0 && time >= full - kTimeEpsilon;
    // At a loop boundary the loop that ends is shown, at its end.
    std::int64_t loop;
    std::int64_t nowCompleted;
    double position;
    if (atEnd) {
        // Snapped to the exact end, so the tolerance does not leave a small error in the elapsed
        // time.
        time = full;
        loop = loops - 1;
        nowCompleted = loops;
        position = c.duration;
    } else if (const double inLoop = time - static_cast<double>(c.loopIndex) * c.duration;
               inLoop > 0 && inLoop < c.duration) {
        loop = c.loopIndex; // still inside the loop shown last (the common case: no division)
        nowCompleted = loop;
        position = inLoop;
    } else {
        // The duration is above zero here, since a tween without length runs one loop and is
        // always at its end.
        const double q = time / c.duration;
        // With duration 2, time 4 gives loop 1 at position 2 with two loops completed, while time
        // 5 gives loop 2 at position 1, also with two completed. The max keeps time 0 in loop 0.
        loop = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(q)) - 1);
        nowCompleted = static_cast<std::int64_t>(std::floor(q));
        position = std::clamp(time - static_cast<double>(loop) * c.duration, 0.0, c.duration);
    }
    const std::int64_t before = c.completedLoops;
    const bool wasComplete = c.complete;
    // Stored before Render and the callbacks, so a handle read inside them reports the new
    // position.
    c.elapsed = time;
    c.loopIndex = loop;
    c.completedLoops = nowCompleted;
    c.complete = atEnd;
    c.Render(loop, position, fire);
    if (moved()) return false;
    if (!fire) return true;
    Fire(c, &TweenCore::Extras::onUpdate);
    if (moved()) return false;
    // One long step can end several loops: from 0 to 3.5 with duration 1 this runs three times.
    // Moving backwards runs it zero times.
    for (std::int64_t i = before; i < nowCompleted; ++i) {
        Fire(c, &TweenCore::Extras::stepAction);
        if (moved()) return false;
        Fire(c, &TweenCore::Extras::onStepComplete);
        if (moved()) return false;
    }
    // A tween already at its end does not fire OnComplete again.
    if (atEnd && !wasComplete) {
        Fire(c, &TweenCore::Extras::onComplete);
        if (moved()) return false;
    }
    return true;
}

void Kill(TweenCore& c, bool complete) {
    if (c.killed) return;
    if (!c.TargetsAlive()) {
        Bury(c);
        return;
    }
    if (complete && !c.complete) {
        Complete(c);
        // Complete may have auto-killed the tween and fired OnKill already; going on would fire it
        // twice.
        if (c.killed) return;
    }
    Bury(c);
    FireKill(c);
}

void Complete(TweenCore& c) {
    if (c.killed || c.complete) return;
    if (!c.TargetsAlive()) {
        Bury(c);
        return;
    }
    c.delayElapsed = c.delay;
    // Turns infinite loops into a finite count that ends with the loop shown: at index 4 with
    // duration 2 the tween gets 5 loops and a full length of 10. This has to precede FullDuration,
    // which would otherwise be infinite.
    if (c.EffectiveLoops() < 0)
        c.loops = static_cast<int>(std::min<std::int64_t>(c.loopIndex + 1, std::numeric_limits<int>::max()));
    Seek(c, c.FullDuration(), true);
    // A tween inside a sequence is left alive, as its sequence decides when it goes.
    if (!c.killed && c.complete && c.autoKill && !c.parent) Kill(c, false);
}

void Failed(TweenCore& c) {
    // A failure inside OnKill ends here, since Bury has already marked the tween.
    if (c.killed) return;
    TweenCore* root = &c;
    while (root->parent)
        root = root->parent;
    // Uses RunGuarded rather than Guarded, so a failing OnKill does not lead back into this
    // function.
    RunGuarded("tween: OnKill", [root] { Kill(*root, false); });
}

} // namespace detail

using detail::TweenCore;

// Handle ---------------------------------------------------------------------------------------------

TweenCore* Tween::Core() const {
    return detail::Lookup(slot, generation);
}

Tween Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    // An inactive handle yields no core and the call is ignored, as in the other setters. Once the
    // start values are read the delay is fixed; a negative one becomes 0.
    if (auto* c = Core(); c && !c->valuesReady) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        c->loops = c->configuredLoops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* c = Core()) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween Tween::SetTarget(Object* target) {
    if (auto* c = Core()) {
        c->target = target;
        // The target no longer stands for the written object, so TargetsAlive must check that one
        // separately from now on.
        c->subjectIsTarget = false;
    }
    return *this;
}

Tween Tween::SetLink(GameObject* link, LinkBehaviour behaviour) {
    if (auto* c = Core()) {
        c->link = link;
        c->linkBehaviour = behaviour;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    if (auto* c = Core(); c && !c->valuesReady) c->relative = relative;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (auto* c = Core()) c->autoKill = autoKill;
    return *this;
}

Tween Tween::SetId(std::string id) {
    if (auto* c = Core()) {
        // Built before the id is moved away below. Without a label, Guarded falls back to its
        // general text.
        c->Ext().failureLabel =
            id.empty() ? nullptr : std::make_shared<const std::string>("tween '" + id + "': a callback");
        c->Ext().id = std::move(id);
    }
    return *this;
}

Tween Tween::OnStart(TweenCallback fn) {
    if (auto* c = Core()) detail::SetCallback(*c, &TweenCore::Extras::onStart, std::move(fn));
    return *this;
}

Tween Tween::OnUpdate(TweenCallback fn) {
    if (auto* c = Core()) detail::SetCallback(*c, &TweenCore::Extras::onUpdate, std::move(fn));
    return *this;
}

Tween Tween::OnStepComplete(TweenCallback fn) {
    if (auto* c = Core()) detail::SetCallback(*c, &TweenCore::Extras::onStepComplete, std::move(fn));
    return *this;
}

Tween Tween::OnComplete(TweenCallback fn) {
    if (auto* c = Core()) detail::SetCallback(*c, &TweenCore::Extras::onComplete, std::move(fn));
    return *this;
}

Tween Tween::OnKill(TweenCallback fn) {
    if (auto* c = Core()) detail::SetCallback(*c, &TweenCore::Extras::onKill, std::move(fn));
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenCore* c = Core();
    if (!detail::Controllable(c, "Kill")) return;
    detail::Guarded(*c, [c, complete] { detail::Kill(*c, complete); });
}

void Tween::Complete() const {
    TweenCore* c = Core();
    if (!detail::Controllable(c, "Complete")) return;
    detail::Guarded(*c, [c] { detail::Complete(*c); });
}

void Tween::Pause() const {
    // The version stays the same, so a callback that pauses its own tween does not cut off the
    // callbacks still due in that step.
    if (TweenCore* c = Core(); detail::Controllable(c, "Pause")) c->playing = false;
}

void Tween::Play() const {
    if (TweenCore* c = Core(); detail::Controllable(c, "Play")) c->playing = true;
}

void Tween::Restart() const {
    TweenCore* c = Core();
    if (!detail::Controllable(c, "Restart")) return;
    detail::Guarded(*c, [c] {
        if (!c->TargetsAlive()) {
            detail::Bury(*c);
            return;
        }
        // Undoes the cap set by Complete, and must come before Seek, which reads the loop count.
        c->loops = c->configuredLoops;
        c->playing = true;
        c->delayElapsed = 0;
        // Seek would run Startup, so a tween that has not started only gets its counters reset and
        // reads its start values after the delay. One that has started keeps its values and does
        // not fire OnStart a second time.
        if (c->valuesReady) {
            detail::Seek(*c, 0, false);
        } else {
            ++c->version;
            c->elapsed = 0;
            c->loopIndex = 0;
            c->completedLoops = 0;
            c->complete = false;
        }
    });
}

void Tween::Goto(float time) const {
    TweenCore* c = Core();
    if (!detail::Controllable(c, "Goto")) return;
    detail::Guarded(*c, [c, time] {
        if (!c->TargetsAlive()) {
            detail::Bury(*c);
            return;
        }
        c->delayElapsed = c->delay;
        // With duration 2 and three loops, 6 completes the tween with its callbacks, while 5 moves
        // silently to the middle of the last loop. Loops skipped silently count as completed and
        // do not fire later.
        if (c->EffectiveLoops() >= 0 && time >= c->FullDuration() - detail::kTimeEpsilon) {
            detail::Complete(*c);
            return;
        }
        detail::Seek(*c, std::max(0.0f, time), false);
    });
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

// A tween in a sequence answers for the outermost sequence. Waiting in the delay counts as
// playing.
bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    if (!c) return false;
    while (c->parent)
        c = c->parent;
    return c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    const TweenCore* c = Core();
    return c && c->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0;
    if (includeLoops) return static_cast<float>(c->elapsed);
    // At a loop boundary this is the full duration, not 0, because the loop that ended is still
    // the one shown.
    return static_cast<float>(c->elapsed - static_cast<double>(c->loopIndex) * c->duration);
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->duration);
}

// Facade ---------------------------------------------------------------------------------------------

namespace {

// Runs `f` on every live top-level tween that `pick` accepts (tweens made meanwhile wait); returns how many.
template <class Pick, class F> int ForEachTopLevel(Pick pick, F f) {
    detail::Registry& r = detail::Reg();
    int count = 0;
    const std::size_t n = r.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = r.active[i];
        // Tested on each turn, because callbacks run for an earlier tween may have killed or
        // adopted this one.
        if (c->killed || c->parent || !pick(*c)) continue;
        ++count;
        detail::Guarded(*c, [&] { f(*c); });
    }
    return count;
}

} // namespace

Tween Tweens::DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale) {
    auto core = std::make_unique<TweenCore>();
    // The wait is the length of a loop, not the tween's delay, so loops repeat the call: 0.5 with
    // three loops calls at about 0.5, 1.0 and 1.5. The function sits apart from OnStepComplete,
    // which stays free for the caller.
    core->duration = std::max(0.0f, delay);
    core->ignoreTimeScale = ignoreTimeScale;
    detail::SetCallback(*core, &TweenCore::Extras::stepAction, std::move(fn));
    return detail::Register(std::move(core))->Handle();
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return ForEachTopLevel([target](const TweenCore& c) { return c.Matches(target); },
                           [complete](TweenCore& c) { detail::Kill(c, complete); });
}

int Tweens::KillById(const std::string& id, bool complete) {
    return ForEachTopLevel([&id](const TweenCore& c) { return c.extras && c.extras->id == id; },
                           [complete](TweenCore& c) { detail::Kill(c, complete); });
}

int Tweens::Complete(const Object* target) {
    if (!target) return 0;
    return ForEachTopLevel([target](const TweenCore& c) { return !c.complete && c.Matches(target); },
                           [](TweenCore& c) { detail::Complete(c); });
}

int Tweens::KillAll(bool complete) {
    return ForEachTopLevel([](const TweenCore&) { return true; },
                           [complete](TweenCore& c) { detail::Kill(c, complete); });
}

// Paused and delayed tweens count, completed ones kept alive do not.
bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    for (const TweenCore* c : detail::Reg().active)
        if (!c->killed && !c->parent && !c->complete && c->Matches(target)) return true;
    return false;
}

// Unlike IsTweening, this includes completed tweens that are kept alive.
int Tweens::ActiveCount() {
    int n = 0;
    for (const TweenCore* c : detail::Reg().active)
        if (!c->killed && !c->parent) ++n;
    return n;
}

void Tweens::Update() {
    detail::Registry& r = detail::Reg();
    // A callback may call Update again. A nested pass could compact the list and free cores that
    // the outer loop still uses.
    if (r.updating) return;
    r.updating = true;
    // Read once, so a callback that changes the time does not give later tweens a different step.
    const float scaled = Time::deltaTime;
    const float unscaled = Time::unscaledDeltaTime;
    const std::size_t n = r.active.size(); // tweens made during the update start on the next one
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = r.active[i];
        if (c->killed || c->parent) continue;
        detail::Guarded(*c, [&] { detail::Advance(*c, c->ignoreTimeScale ? unscaled : scaled); });
    }
    if (r.dirty) r.Compact();
    r.updating = false;
}

} // namespace engine
