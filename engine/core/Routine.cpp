/*
 * Steps coroutines from a list of entries, each tying a coroutine frame to its id, owner and
 * parent. A co_await goes through an await_transform overload, which stores a wait in the promise;
 * Ready reads that wait at the routine stage to decide whether Step may resume the frame. An ended
 * or stopped entry goes through Finish, which frees the frame at once but leaves the entry listed
 * until the sweep in ResumeRoutines. The tables have no lock, so starting, stopping and resuming
 * belong on one thread.
 */
#include "engine/core/Routine.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// With a target of 2.0, a clock summed to 1.9999995 already counts as reached.
constexpr double kTimeSlack = 1e-6; // absorbs rounding in summed frame times

struct Entry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr; // the owner's address when started, for the per-owner count
    // Tells a routine that never had an owner from one whose owner was destroyed, since `owner`
    // reads null for both.
    bool hasOwner = false;
    std::uint64_t parent = 0; // nested routines end with the routine that awaits them
    bool executing = false;
    // A frame cannot be destroyed while it is running, so a stop during its own step sets this and
    // Step finishes it once resume returns.
    bool stopRequested = false;
    bool finished = false;
};

// Entries live on the heap, so pointers to them stay valid while the list grows; finished ones are
// dropped at the end of the routine stage.
std::vector<std::unique_ptr<Entry>> entries;
std::unordered_map<std::uint64_t, Entry*> running;
// Unfinished routines per owner address, so stopping the routines of a behaviour that has none (most of
// those destroyed) costs nothing. An address may be reused; the count only ever makes StopAll look.
std::unordered_map<const Behaviour*, std::size_t> ownedCount;
// Incremented before use, so 0 stays free to mean no routine.
std::uint64_t nextId = 0;

Entry* Find(std::uint64_t id) {
    auto it = running.find(id);
    return it == running.end() ? nullptr : it->second;
}

// The entry is marked finished and leaves `running` first, because destroying the frame runs the
// destructors of its locals, which may stop this same routine again. Children recurse: if A awaits
// nested B and B awaits nested C, stopping A ends all three.
void Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    running.erase(e.id);
    if (e.hasOwner) {
        auto it = ownedCount.find(e.ownerKey);
        ENGINE_ASSERT(it != ownedCount.end() && it->second > 0, "a routine's owner count is off");
        if (it != ownedCount.end() && --it->second == 0) ownedCount.erase(it);
    }
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    // Nested routines of this one end with it.
    for (auto& other : entries)
        if (other->parent == e.id && !other->finished) {
            if (other->executing)
                other->stopRequested = true;
            else
                Finish(*other);
        }
}

void ReportFault(Entry& e) {
    auto& error = e.handle.promise().error;
    if (!error) return;
    std::string who = e.hasOwner && e.owner ? e.owner->name() : std::string("(no owner)");
    RunGuarded("routine on " + who, [&error] { std::rethrow_exception(error); });
}

// Runs one step of the routine; finishes it when it ended or was stopped meanwhile.
void Step(Entry* e) {
    e->executing = true;
    e->handle.promise().wait = {};
    e->handle.resume();
    e->executing = false;
    if (e->handle.done()) {
        // The exception lives in the promise, so it is reported before Finish destroys the frame.
        ReportFault(*e);
        Finish(*e);
    } else if (e->stopRequested) {
        Finish(*e);
    }
}

bool Ready(const detail::RoutineWait& w) {
    using detail::WaitKind;
    switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return Time::frameCount > w.frame;
    case WaitKind::EndOfFrame: return false;
    // Begun in frame 10 at time 2.0, a wait of 0.5 s stores 2.5 and needs both a later frame and
    // that time; a wait of 0 still holds until a later frame.
    case WaitKind::Seconds: return Time::frameCount > w.frame && Time::timeAsDouble + kTimeSlack >= w.until;
    case WaitKind::Realtime:
        return Time::frameCount > w.frame && Time::unscaledTimeAsDouble + kTimeSlack >= w.until;
    case WaitKind::Until: return w.predicate();
    case WaitKind::While: return !w.predicate();
    case WaitKind::Routine: return !Routines::IsRunning(RoutineHandle(w.routine));
    case WaitKind::Poll: return w.predicate();
    }
    return true;
}

std::uint64_t StartEntry(Routine routine, Behaviour* owner, std::uint64_t parent) {
    auto handle = routine.Release();
    if (!handle) return 0;
    auto e = std::make_unique<Entry>();
    e->id = ++nextId;
    e->handle = handle;
    e->owner = owner;
    e->ownerKey = owner;
    e->hasOwner = owner != nullptr;
    if (owner) ++ownedCount[owner];
    e->parent = parent;
    handle.promise().id = e->id;
    Entry* raw = e.get();
    // Registered before the first step, because that step may start a nested routine, which looks
    // up its parent's owner by id.
    running[raw->id] = raw;
    entries.push_back(std::move(e));
    Step(raw);
    return raw->id;
}

long Stamp() { return Engine::FrameStamp(); }

std::uint64_t CurrentId(Routine::promise_type& p) { return p.id; }

Behaviour* OwnerOf(std::uint64_t id) {
    Entry* e = Find(id);
    return e && e->hasOwner ? e->owner.get() : nullptr;
}

} // namespace

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {detail::WaitKind::NextFrame, Stamp()};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = {detail::WaitKind::EndOfFrame, Stamp()};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {detail::WaitKind::Seconds, Stamp(), Time::timeAsDouble + w.seconds};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {detail::WaitKind::Realtime, Stamp(), Time::unscaledTimeAsDouble + w.seconds};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {detail::WaitKind::Until, Stamp(), 0, std::move(w.predicate)};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = {detail::WaitKind::While, Stamp(), 0, std::move(w.predicate)};
    return {};
}
// Only waits: no parent link is made, so stopping the waiting routine leaves the awaited one
// running.
std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    wait = {detail::WaitKind::Routine, Stamp(), 0, {}, h.Id()};
    return {};
}
Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine nested) {
    std::uint64_t self = CurrentId(*this);
    std::uint64_t child = StartEntry(std::move(nested), OwnerOf(self), self);
    bool finished = !Routines::IsRunning(RoutineHandle(child));
    // A child that ended within its first step, or an empty one (id 0), leaves `finished` true,
    // and the parent runs on without suspending.
    if (!finished) wait = {detail::WaitKind::Routine, Stamp(), 0, {}, child};
    return NestedAwaiter{finished};
}

RoutineHandle Routines::Start(Routine routine, Behaviour* owner) {
    return RoutineHandle(StartEntry(std::move(routine), owner, 0));
}

void Routines::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.Id());
    if (!e) return;
    if (e->executing)
        e->stopRequested = true;
    else
        Finish(*e);
}

void Routines::StopAll(const Behaviour* owner) {
    if (!owner || !ownedCount.contains(owner)) return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        // The owner is compared through the weak reference, so an entry left by a dead behaviour
        // at a reused address reads null and is skipped.
        if (e.finished || !e.hasOwner || e.owner.get() != owner) continue;
        if (e.executing)
            e.stopRequested = true;
        else
            Finish(e);
    }
}

bool Routines::IsRunning(RoutineHandle handle) { return handle.Id() != 0 && Find(handle.Id()) != nullptr; }

std::size_t Routines::RunningCount() { return running.size(); }

void Routines::ResumeRoutines() {
    std::size_t count = entries.size(); // routines started during this stage wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries[i].get();
        if (e->finished || e->executing) continue;
        if (e->hasOwner && !e->owner) { // owner destroyed without stopping its routines
            Finish(*e);
            continue;
        }
        // A nested routine sits after its parent in the list, so when it ends here in frame 8 the
        // parent, already passed, goes on in frame 9.
        if (Ready(e->handle.promise().wait)) Step(e);
    }
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

void Routines::ResumeEndOfFrame() {
    std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries[i].get();
        if (!e->finished && !e->executing && e->handle.promise().wait.kind == detail::WaitKind::EndOfFrame)
            Step(e);
    }
}

// `nextId` is kept, so a handle from before the reset cannot match a routine started afterwards.
void Routines::Clear() {
    for (auto& e : entries)
        if (e->handle) e->handle.destroy();
    entries.clear();
    running.clear();
    ownedCount.clear();
}

} // namespace engine
