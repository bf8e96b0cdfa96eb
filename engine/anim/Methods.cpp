/*
 * Keeps a table from method name to registered entries, one per class, and calls behaviours
 * through it. AddEntry fills the table, Find picks the entry that fits an object's dynamic type,
 * and Has, Invoke and SendAnimationEvent all rest on Find. Entries run inside RunGuarded, and so
 * do the catch-all receivers.
 */
#include "engine/anim/Methods.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

// Built on first use, so registrations from static initialisers of any file are safe.
template <class Entry> std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

// Function names of events nobody took, reported once each.
std::set<std::string, std::less<>>& Unreceived() {
    static std::set<std::string, std::less<>> names;
    return names;
}

// Only the reported names are forgotten, so they can be warned about again; the method table
// stays, as static initialisers fill it just once.
StaticReset resetUnreceived([] { Unreceived().clear(); });

} // namespace

bool BehaviourMethods::AddEntry(const char* name, Entry entry) {
    auto& entries = Table<Entry>()[name];
    for (const Entry& e : entries)
        if (e.type == entry.type) return false;
    entries.push_back(std::move(entry));
    return true;
}

const BehaviourMethods::Entry* BehaviourMethods::Find(const Behaviour* b, std::string_view name) {
    if (!b) return nullptr;
    auto& table = Table<Entry>();
    auto it = table.find(name);
    if (it == table.end()) return nullptr;
    const std::type_index exact(typeid(*b));
    const Entry* base = nullptr;
    // A matching base is only a fallback: the scan goes on, since the exact class may come later
    // in the list.
    for (const Entry& e : it->second) {
        if (e.type == exact) return &e;
        if (!base && e.is(b)) base = &e;
    }
    return base;
}

bool BehaviourMethods::Has(const Behaviour* b, std::string_view name, bool* takesArgument) {
    const Entry* e = Find(b, name);
    if (e && takesArgument) *takesArgument = e->takesArgument;
    return e != nullptr;
}

bool BehaviourMethods::Invoke(Behaviour* b, std::string_view name, const AnimationEvent& e) {
    const Entry* entry = Find(b, name);
    if (!entry) return false;
    // True means an entry was found; what the call itself returns is not used.
    RunGuarded(std::string(name) + " of " + b->name(), [&] { entry->call(b, e); });
    return true;
}

int BehaviourMethods::SendAnimationEvent(GameObject* target, const AnimationEvent& e) {
    if (!target) return 0;
    // The component list may change inside a handler: take the behaviours first.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : target->AllComponents())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    int received = 0;
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* b = ref.get();
        // An earlier handler may have destroyed this behaviour or marked it for destruction.
        if (!b || b->IsDestroying()) continue;
        if (Invoke(b, e.functionName, e)) {
            ++received;
        } else if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(b)) {
            RunGuarded("OnAnimationEvent of " + b->name(), [&] { receiver->OnAnimationEvent(e); });
            ++received;
        }
    }
    // The count is tested first, so a name is remembered only when nobody took the event; insert
    // then succeeds just the first time.
    if (received == 0 && Unreceived().insert(e.functionName).second)
        Log::Warning("animation event '" + e.functionName + "' on " + target->name() + " has no receiver");
    return received;
}

} // namespace engine
