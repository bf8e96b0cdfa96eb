/*
 * Keeps one shared list of delayed calls and runs those that have fallen due. Invoke and
 * InvokeRepeating go through Schedule, which checks the method and adds an entry with a due time
 * and an increasing order number. Update drops entries whose behaviour is gone, copies the due
 * ones and calls them by name through BehaviourMethods.
 */
#include "engine/anim/Invoker.h"

#include "engine/anim/Methods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// `order` is what identifies an entry: Update finds a call again by it, since positions in the
// list shift when a called method schedules or cancels.
struct Pending {
    Ref<Behaviour> behaviour;
    std::string method;
    double due = 0;
    double repeatRate = 0; // 0: once
    std::uint64_t order = 0;
};

struct State {
    std::vector<Pending> pending;
    std::uint64_t nextOrder = 1;
};

State& Current() {
    static State s;
    return s;
}

StaticReset resetInvokes([] { Invoker::Clear(); });

bool Gone(const Pending& p) {
    Behaviour* b = p.behaviour.get();
    return !b || b->IsDestroying() || (b->gameObject() && b->gameObject()->IsDestroying());
}

void Schedule(Behaviour* behaviour, std::string method, float time, double repeatRate) {
    if (!behaviour || behaviour->IsDestroying()) return;
    bool takesArgument = false;
    // Checked here so that a wrong name is logged when the call is requested, not when it falls
    // due.
    if (!BehaviourMethods::Has(behaviour, method, &takesArgument)) {
        Log::Error("Invoke: " + behaviour->name() + " has no method '" + method +
                   "' registered with INVOKABLE");
        return;
    }
    if (takesArgument) {
        Log::Error("Invoke: method '" + method + "' of " + behaviour->name() + " must take no arguments");
        return;
    }
    State& s = Current();
    // At game time 10 a `time` of 0.8 gives a due time of 10.8. Zero or less is due at the next
    // Update.
    s.pending.push_back(
        {Ref<Behaviour>(behaviour), std::move(method), Time::timeAsDouble + time, repeatRate, s.nextOrder++});
}

} // namespace

void Invoker::Invoke(Behaviour* behaviour, std::string methodName, float time) {
    Schedule(behaviour, std::move(methodName), time, 0);
}

void Invoker::InvokeRepeating(Behaviour* behaviour, std::string methodName, float time, float repeatRate) {
    // Written as a negated test so that NaN is refused along with zero and negative rates.
    if (!(repeatRate > 0)) {
        Log::Error("InvokeRepeating: the repeat rate of '" + methodName + "' must be above 0");
        return;
    }
    Schedule(behaviour, std::move(methodName), time, repeatRate);
}

void Invoker::CancelInvoke(Behaviour* behaviour) {
    auto& p = Current().pending;
    p.erase(
        std::remove_if(p.begin(), p.end(), [&](const Pending& e) { return e.behaviour.get() == behaviour; }),
        p.end());
}

void Invoker::CancelInvoke(Behaviour* behaviour, const std::string& methodName) {
    auto& p = Current().pending;
    p.erase(std::remove_if(
                p.begin(), p.end(),
                [&](const Pending& e) { return e.behaviour.get() == behaviour && e.method == methodName; }),
            p.end());
}

bool Invoker::IsInvoking(Behaviour* behaviour) {
    if (!behaviour) return false;
    for (const Pending& e : Current().pending)
        if (e.behaviour.get() == behaviour && !Gone(e)) return true;
    return false;
}

bool Invoker::IsInvoking(Behaviour* behaviour, const std::string& methodName) {
    if (!behaviour) return false;
    for (const Pending& e : Current().pending)
        if (e.behaviour.get() == behaviour && e.method == methodName && !Gone(e)) return true;
    return false;
}

void Invoker::Update() {
    State& s = Current();
    auto& p = s.pending;
    p.erase(std::remove_if(p.begin(), p.end(), Gone), p.end());
    const double now = Time::timeAsDouble + 1e-9;
    // Calls scheduled while this step runs wait for the next frame.
    const std::uint64_t limit = s.nextOrder;
    // Copies, because a called method may add to or erase from the list while this loop runs.
    std::vector<Pending> due;
    for (const Pending& e : p)
        if (e.due <= now && e.order < limit) due.push_back(e);
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& call : due) {
        // An earlier call may have cancelled this one.
        auto it = std::find_if(p.begin(), p.end(), [&](const Pending& e) { return e.order == call.order; });
        if (it == p.end() || Gone(*it)) continue;
        // The list is settled before the call, so the method can cancel its own repeat or schedule
        // itself again. The next due time counts from the last one, not from now: due 2.0 at rate
        // 0.5 gives 2.5, without drift. Only one period is added per Update, so a long frame is
        // caught up one call at a time.
        if (it->repeatRate > 0) {
            it->due += it->repeatRate;
        } else {
            p.erase(it);
        }
        BehaviourMethods::Invoke(call.behaviour.get(), call.method);
    }
}

void Invoker::Clear() {
    Current().pending.clear();
    Current().nextOrder = 1;
}

} // namespace engine
