/*
 * Keeps an event bus in one set of process-wide tables keyed by event name: listener lists, pause
 * flags, id records, last senders and stored data. Registering a listener creates the event's list
 * on first use, and an emit copies that list and calls the copy, at once or after a delay.
 * Listeners get no arguments, so data and sender are stored before an emit and read back by name
 * from inside the callback. A listener bound to a target is filed a second time under a key that
 * spells out the target's name, tag and layer, which the filtered emit takes apart and matches.
 * EventsGroup registers and removes batches through the same static calls.
 */
#include "game/foundation/KestroEventManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace Kestro::SDK {

namespace {

using ListenerList = std::vector<Action>;

// An id record: the callback, and the list it was added to besides the event's own.
struct IdRecord {
    // A copy of the callback, because removal searches the lists by equality.
    Action callBack;
    std::string listKey;
};

struct Tables {
    // Known keys in the order they were first registered; a delayed emit keeps its list alive.
    std::vector<std::string> keyOrder;
    // Shares its keys with keyOrder and paused: Add fills the three together and StopAll clears
    // them together.
    std::unordered_map<std::string, std::shared_ptr<ListenerList>> eventDictionary;
    std::unordered_map<std::string, bool> paused;
    std::unordered_map<std::string, std::any> sender;
    std::unordered_map<std::string, std::any> storage;
    // Plain and indexed groups exclude each other: a name present in storage2 is refused for
    // storage3 and the reverse, until Dispose or DisposeAll frees it.
    std::unordered_map<std::string, std::vector<std::any>> storage2;
    std::unordered_map<std::string, std::vector<DataGroup>> storage3;
    // Keyed by event name, "_" and listener id; a listener with a target has a second record whose
    // key ends in "_EXTRA".
    std::unordered_map<std::string, IdRecord> callBacks;
    std::unordered_map<std::string, Action> genericCallbacks;
};

// The local static is built on first use, so static initialisers elsewhere may reach the bus in
// any order.
Tables& Bus() {
    static Tables tables;
    return tables;
}

StaticReset resetBus([] { Bus() = Tables{}; });

const char* const kNameMark = "##name##";
const char* const kTagMark = "##tag##";
const char* const kLayerMark = "##layer##";

// Event "hit" on an object named Box, tagged Enemy, on layer 3 gives
// "hit__##name##Box##__##tag##Enemy##__##layer##3##". The filtered emit splits this at "_" and
// finds the values by their marks, so the format and KeyValue must change together.
std::string TargetKey(const std::string& eventName, const GameObject& target) {
    return eventName + "__" + kNameMark + target.name() + "##__" + kTagMark + target.tag() + "##__" +
           kLayerMark + std::to_string(target.layer()) + "##";
}

// Null for an unknown key. The shared pointer it returns keeps the list alive even if the tables
// drop it.
std::shared_ptr<ListenerList> ListOf(const std::string& key) {
    auto it = Bus().eventDictionary.find(key);
    return it == Bus().eventDictionary.end() ? nullptr : it->second;
}

// Erases every equal copy, so a callback added twice goes in one call. The key and its list stay
// even when the list becomes empty.
void Remove(const std::string& key, const Action& callBack) {
    if (auto list = ListOf(key)) std::erase(*list, callBack);
}

// Calls the list as it stands now; a listener that throws is logged and the rest still run.
void Invoke(const ListenerList& list, const std::string& key) {
    // Listeners may add or remove listeners while this runs, which would invalidate iterators into
    // the live list. One removed during the run is still called this time, and one added waits for
    // the next emit.
    const ListenerList snapshot = list;
    for (const Action& callBack : snapshot)
        RunGuarded("KestroEventManager: a listener of " + key, callBack);
}

// The list and key are taken by value so that they live in the coroutine across the wait. The list
// is read after the wait, so listeners added or removed meanwhile count; the pause flag was tested
// when emitting and is not tested again.
Routine InvokeLater(std::shared_ptr<ListenerList> list, std::string key, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    Invoke(*list, key);
}

// Callers dereference ListOf right after a true answer, so this must stay false for a key without
// a list.
bool Emittable(const std::string& key) {
    return !KestroEventManager::isPaused(key) && ListOf(key) != nullptr;
}

// A further listener leaves the pause flag as it is, so joining a paused event does not wake it.
// Adding the same callback twice makes it run twice per emit.
void Add(const std::string& key, const Action& callBack) {
    if (auto list = ListOf(key)) {
        list->push_back(callBack);
        return;
    }
    Bus().eventDictionary.emplace(key, std::make_shared<ListenerList>(ListenerList{callBack}));
    Bus().keyOrder.push_back(key);
    Bus().paused[key] = false;
}

bool IdInUse(const std::string& idKey) {
    if (!Bus().callBacks.contains(idKey)) return false;
    Log::Error("KestroEventManager: the listener id " + idKey + " is already in use.");
    return true;
}

// Keeps empty pieces: "a__b" at "_" gives "a", "" and "b", and an empty text gives one empty
// piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        // Without a further separator the length is huge, and substr cuts it to the rest of the
        // text.
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// The part must not be empty: find would match it at the same place forever.
void EraseAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The value of a target key piece marked with `mark`: the last such piece, marks and "#" removed.
std::string KeyValue(const std::vector<std::string>& pieces, const std::string& mark) {
    std::string value;
    for (const std::string& piece : pieces)
        if (piece.find(mark) != std::string::npos) value = piece;
    // The mark goes first because it contains "#" itself. "##name##Box##" becomes "Box##" and then
    // "Box"; the other order would leave "nameBox".
    EraseAll(value, mark);
    EraseAll(value, "#");
    return value;
}

} // namespace

namespace eventbus_detail {

// Brings values into the forms the readers look for: object pointers are held through Ref, and C
// strings are copied so that the store does not depend on the caller's buffer. Null pointers of
// either kind become an empty any, which reads as no value.
std::any Normalize(std::any value) {
    if (auto* go = std::any_cast<GameObject*>(&value))
        return *go ? std::any(Ref<GameObject>(*go)) : std::any();
    if (auto* text = std::any_cast<const char*>(&value))
        return *text ? std::any(std::string(*text)) : std::any();
    if (std::any_cast<std::nullptr_t>(&value)) return {};
    return value;
}

GameObject* AsGameObject(const std::any& value) {
    if (auto* ref = std::any_cast<Ref<GameObject>>(&value)) return ref->get();
    if (auto* go = std::any_cast<GameObject*>(&value)) return *go;
    return nullptr;
}

const std::string* AsText(const std::any& value) {
    return std::any_cast<std::string>(&value);
}

// Hashes the bytes of the object field itself, then memberSize bytes of the member, in one running
// value, so the same method bound to two objects normally hashes differently.
std::size_t HashOf(const engine::detail::CallbackKey& key) {
    // FNV-1a over the bound object and member.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    };
    mix(&key.object, sizeof(key.object));
    mix(key.member, key.memberSize);
    return static_cast<std::size_t>(hash);
}

} // namespace eventbus_detail

// DataGroup

int DataGroup::ToInt() const {
    return eventbus_detail::As<int>(data).value_or(0);
}
float DataGroup::ToFloat() const {
    return eventbus_detail::As<float>(data).value_or(0.0f);
}
bool DataGroup::ToBool() const {
    return eventbus_detail::As<bool>(data).value_or(false);
}
// Nullopt means there is no data at all; data that cannot be read as text gives an empty string.
std::optional<std::string> DataGroup::ToString() const {
    if (!data.has_value()) return std::nullopt;
    return eventbus_detail::As<std::string>(data).value_or("");
}

// IndexedDataGroup

std::any IndexedDataGroup::Find(const std::string& entryId) const {
    for (const DataGroup& entry : data)
        if (entry.id == entryId) return entry.data;
    return {};
}

// Leaves the value found in objectData as a side effect, which is why the typed readers below are
// not const. An unknown id empties objectData.
DataGroup IndexedDataGroup::Found(const std::string& entryId) {
    objectData = Find(entryId);
    return DataGroup(objectData);
}

GameObject* IndexedDataGroup::ToGameObject(const std::string& entryId) {
    return Found(entryId).ToGameObject();
}
int IndexedDataGroup::ToInt(const std::string& entryId) {
    return Found(entryId).ToInt();
}
float IndexedDataGroup::ToFloat(const std::string& entryId) {
    return Found(entryId).ToFloat();
}
std::optional<std::string> IndexedDataGroup::ToString(const std::string& entryId) {
    return Found(entryId).ToString();
}
bool IndexedDataGroup::ToBool(const std::string& entryId) {
    return Found(entryId).ToBool();
}

// SFilter

SFilter::SFilter(const std::string& pattern) : value(pattern) {
    // "Box*" tests the start, "*Box" the end and "*Box*" any place; a lone "*" leaves an empty
    // value that any text contains. An empty pattern has no star and so matches only an empty
    // text.
    EraseAll(value, "*");
    starts = !pattern.empty() && pattern.back() == '*';
    ends = !pattern.empty() && pattern.front() == '*';
    contains = starts && ends;
    exact = pattern.find('*') == std::string::npos;
}

bool SFilter::Passes(const std::string& text) const {
    if (exact) return text == value;
    // Must come before the next two tests, since a pattern with stars at both ends sets those
    // flags too.
    if (contains) return text.find(value) != std::string::npos;
    if (starts) return text.starts_with(value);
    if (ends) return text.ends_with(value);
    return false;
}

// Listening

bool KestroEventManager::StartListening(const std::string& eventName, const Action& callBack,
                                        const std::string& callBackID) {
    const std::string idKey = eventName + "_" + callBackID;
    // Checked before anything is added, so a refused call changes nothing. An empty id skips the
    // records, and such a listener can be removed only by its callback.
    if (!callBackID.empty() && IdInUse(idKey)) return false;
    Add(eventName, callBack);
    if (!callBackID.empty()) Bus().callBacks[idKey] = {callBack, eventName};
    return true;
}

bool KestroEventManager::StartListening(const std::string& eventName, GameObject* target,
                                        const Action& callBack, const std::string& callBackID) {
    if (!target) {
        Log::Error("The specified target is not a valid GameObject.");
        return false;
    }
    const std::string idKey = eventName + "_" + callBackID;
    const std::string extraKey = idKey + "_EXTRA";
    if (!callBackID.empty() && (IdInUse(idKey) || IdInUse(extraKey))) return false;
    // Built once, from the target as it is now; renaming or retagging the object later does not
    // move the listener to another key.
    const std::string targetKey = TargetKey(eventName, *target);
    Add(eventName, callBack);
    // The same callback sits in two lists: a plain emit reaches it through the event name, a
    // filtered one through the target key.
    Add(targetKey, callBack);
    if (!callBackID.empty()) {
        Bus().callBacks[idKey] = {callBack, eventName};
        Bus().callBacks[extraKey] = {callBack, targetKey};
    }
    return true;
}

void KestroEventManager::ListenTyped(const std::string& eventName, const std::string& typedKey,
                                     const Action& wrapper) {
    StartListening(eventName, wrapper);
    // StopTyped has only the typed key to go by, so the wrapper is kept here to be found again in
    // the event's list.
    Bus().genericCallbacks[typedKey] = wrapper;
}

// Stopping

void KestroEventManager::StopListening(const std::string& eventName, const Action& callBack) {
    Remove(eventName, callBack);
}

void KestroEventManager::StopListening(const std::string& eventName, const std::string& callBackID) {
    if (callBackID.empty() || !EventExists(eventName)) return;
    const std::string idKey = eventName + "_" + callBackID;
    // Id "a" on event "hit" looks up "hit_a" and then "hit_a_EXTRA"; the second exists only for a
    // listener with a target and leads to its target list.
    for (const std::string& key : {idKey, idKey + "_EXTRA"}) {
        auto it = Bus().callBacks.find(key);
        if (it == Bus().callBacks.end()) continue;
        // Copied because erasing the entry destroys the record that the removals below still need.
        const IdRecord record = it->second;
        Bus().callBacks.erase(it);
        Remove(eventName, record.callBack);
        if (record.listKey != eventName) Remove(record.listKey, record.callBack);
    }
}

void KestroEventManager::StopTyped(const std::string& eventName, const std::string& typedKey) {
    auto it = Bus().genericCallbacks.find(typedKey);
    if (it == Bus().genericCallbacks.end()) return;
    // Runs before the erase, since it reads the wrapper out of the entry.
    Remove(eventName, it->second);
    Bus().genericCallbacks.erase(it);
}

// Stored data and senders are left alone; those go through ClearData, Dispose and DisposeAll.
void KestroEventManager::StopAll() {
    // Lists still held by delayed emits are emptied too.
    for (auto& [key, list] : Bus().eventDictionary)
        list->clear();
    Bus().eventDictionary.clear();
    Bus().keyOrder.clear();
    Bus().paused.clear();
    Bus().callBacks.clear();
    Bus().genericCallbacks.clear();
}

// Emitting

void KestroEventManager::EmitEvent(const std::string& eventName) {
    if (Emittable(eventName)) Invoke(*ListOf(eventName), eventName);
}

void KestroEventManager::EmitEvent(const std::string& eventName, const std::any& sender) {
    if (!Emittable(eventName)) return;
    // Stored before the call so that listeners can read it with GetSender. A paused or unknown
    // event returned above and keeps its earlier sender.
    Bus().sender[eventName] = eventbus_detail::Normalize(sender);
    EmitEvent(eventName);
}

void KestroEventManager::EmitEvent(const std::string& eventName, float delay) {
    if (!Emittable(eventName)) return;
    // Whole milliseconds of the float product; under one there is nothing to wait for.
    const float product = std::min(delay * 1000.0f, 2147483647.0f);
    // A delay of 0.25 gives 250 ms, while 0.0004 gives 0.4, cut to 0, and calls at once. The cap
    // keeps an infinite delay within range of the cast; zero, negative and NaN delays all end as
    // 0.
    const long long ms = product > 0 ? static_cast<long long>(product) : 0;
    if (ms <= 0) {
        Invoke(*ListOf(eventName), eventName);
        return;
    }
    Routines::Start(InvokeLater(ListOf(eventName), eventName, static_cast<float>(ms) / 1000.0f));
}

void KestroEventManager::EmitEvent(const std::string& eventName, float delay, const std::any& sender) {
    if (!Emittable(eventName)) return;
    // Stored now and not when the delay ends, so another emit with a sender during the wait
    // replaces what the listeners will read.
    Bus().sender[eventName] = eventbus_detail::Normalize(sender);
    EmitEvent(eventName, delay);
}

void KestroEventManager::EmitEvent(const std::string& eventName, const std::string& filter, float delay,
                                   const std::any& sender) {
    std::any from = eventbus_detail::Normalize(sender);
    // Filed under the plain event name, not the target keys, so listeners ask for it by event
    // name. Without a sender the earlier one stays.
    if (from.has_value()) Bus().sender[eventName] = std::move(from);

    // Only name, tag and layer count; a word given twice keeps its first pattern, a part without ":"
    // is skipped.
    std::map<std::string, SFilter> parts;
    // "name:Box*;tag:Enemy" yields two parts, and a key must satisfy both.
    for (const std::string& part : Split(filter, ';')) {
        const std::vector<std::string> pieces = Split(part, ':');
        if (pieces.size() < 2) continue;
        const std::string& word = pieces[0];
        if (word == "name" || word == "tag" || word == "layer") parts.emplace(word, SFilter(pieces[1]));
    }

    // A copy: listeners may register keys while this runs.
    const std::vector<std::string> keys = Bus().keyOrder;
    for (const std::string& key : keys) {
        if (key.find('_') == std::string::npos || !key.starts_with(eventName)) continue;
        const std::vector<std::string> pieces = Split(key, '_');
        const std::pair<const char*, std::string> values[] = {{"name", KeyValue(pieces, kNameMark)},
                                                              {"tag", KeyValue(pieces, kTagMark)},
                                                              {"layer", KeyValue(pieces, kLayerMark)}};
        std::size_t matches = 0;
        for (const auto& [word, value] : values) {
            auto it = parts.find(word);
            // An empty value never counts, even against "*", so a key without target marks cannot
            // satisfy a filter that has a usable part.
            if (it != parts.end() && !value.empty() && it->second.Passes(value)) ++matches;
        }
        // With no usable part both sides are 0 and each key that got this far is emitted. The emit
        // tests the pause flag of the target key, which is separate from the plain event's flag.
        if (matches == parts.size()) EmitEvent(key, delay);
    }
}

void KestroEventManager::EmitEventData(const std::string& eventName, const std::any& data, float delay) {
    // Comes first so that listeners called at once see the new data; it is stored even when the
    // event is paused or unknown.
    SetData(eventName, data);
    EmitEvent(eventName, delay);
}

// Pausing

void KestroEventManager::PauseListening() {
    // Reaches only keys known now; an event first registered later starts unpaused.
    for (auto& [key, paused] : Bus().paused)
        paused = true;
}

void KestroEventManager::RestartListening() {
    for (auto& [key, paused] : Bus().paused)
        paused = false;
}

void KestroEventManager::PauseListening(const std::string& eventName) {
    if (auto it = Bus().paused.find(eventName); it != Bus().paused.end()) it->second = true;
}

void KestroEventManager::RestartListening(const std::string& eventName) {
    if (auto it = Bus().paused.find(eventName); it != Bus().paused.end()) it->second = false;
}

// An unknown event counts as paused, which makes Emittable refuse it.
bool KestroEventManager::isPaused(const std::string& eventName) {
    auto it = Bus().paused.find(eventName);
    return it == Bus().paused.end() || it->second;
}

// Stays true after the last listener is removed, because only the list's contents go.
bool KestroEventManager::EventExists(const std::string& eventName) {
    return Bus().eventDictionary.contains(eventName);
}

bool KestroEventManager::IsListening() {
    return !Bus().eventDictionary.empty();
}

// Data

void KestroEventManager::SetData(const std::string& eventName, const std::any& data) {
    Bus().storage[eventName] = eventbus_detail::Normalize(data);
}

std::any KestroEventManager::GetData(const std::string& eventName) {
    auto it = Bus().storage.find(eventName);
    return it == Bus().storage.end() ? std::any() : it->second;
}

GameObject* KestroEventManager::GetGameObject(const std::string& eventName) {
    return eventbus_detail::AsGameObject(GetData(eventName));
}
int KestroEventManager::GetInt(const std::string& eventName) {
    return DataGroup(GetData(eventName)).ToInt();
}
float KestroEventManager::GetFloat(const std::string& eventName) {
    return DataGroup(GetData(eventName)).ToFloat();
}
bool KestroEventManager::GetBool(const std::string& eventName) {
    return DataGroup(GetData(eventName)).ToBool();
}

std::optional<std::string> KestroEventManager::GetString(const std::string& eventName) {
    // An event with nothing stored reads as an empty string, while a stored null reads as nullopt.
    if (!Bus().storage.contains(eventName)) return "";
    return DataGroup(GetData(eventName)).ToString();
}

std::any KestroEventManager::GetSender(const std::string& eventName) {
    auto it = Bus().sender.find(eventName);
    return it == Bus().sender.end() ? std::any() : it->second;
}

void KestroEventManager::SetDataGroup(const std::string& eventName, const std::vector<std::any>& values) {
    if (Bus().storage3.contains(eventName)) {
        Log::Warning(eventName + " Event name is already in use with DataGroup.");
        return;
    }
    // Creates the entry even for no values, so GetDataGroup then answers an empty group instead of
    // nullopt. A second call replaces the first one's values.
    std::vector<std::any>& stored = Bus().storage2[eventName];
    stored.clear();
    for (const std::any& value : values)
        stored.push_back(eventbus_detail::Normalize(value));
}

std::optional<std::vector<DataGroup>> KestroEventManager::GetDataGroup(const std::string& eventName) {
    auto it = Bus().storage2.find(eventName);
    if (it == Bus().storage2.end()) return std::nullopt;
    std::vector<DataGroup> groups;
    for (const std::any& value : it->second)
        groups.emplace_back(value);
    return groups;
}

void KestroEventManager::SetIndexedDataGroup(const std::string& eventName,
                                             const std::vector<DataGroup>& groups) {
    if (Bus().storage2.contains(eventName)) {
        Log::Warning(eventName + " Event name is already in use with DataGroup.");
        return;
    }
    std::vector<DataGroup>& stored = Bus().storage3[eventName];
    stored.clear();
    for (const DataGroup& group : groups)
        stored.emplace_back(group.data, group.id);
}

// Hands out a copy, so lookups that write its objectData do not touch the store. An unknown name
// gives an empty group.
IndexedDataGroup KestroEventManager::GetIndexedDataGroup(const std::string& eventName) {
    IndexedDataGroup indexed;
    if (auto it = Bus().storage3.find(eventName); it != Bus().storage3.end()) indexed.data = it->second;
    return indexed;
}

void KestroEventManager::ClearData() {
    Bus().storage.clear();
    Bus().sender.clear();
}

// Frees the name for either kind of group; the last sender stays until ClearData.
void KestroEventManager::Dispose(const std::string& eventName) {
    Bus().storage.erase(eventName);
    Bus().storage2.erase(eventName);
    Bus().storage3.erase(eventName);
}

void KestroEventManager::DisposeAll() {
    ClearData();
    Bus().storage2.clear();
    Bus().storage3.clear();
}

// EventsGroup

void EventsGroup::StartListening() const {
    // Does not remember earlier calls: calling it twice registers each entry twice.
    for (const Entry& entry : group)
        KestroEventManager::StartListening(entry.name, entry.callBack);
}

// An empty name unregisters everything but keeps the entries, so StartListening can register them
// again; a given name also drops its entries from the group.
void EventsGroup::StopListening(const std::string& eventName) {
    for (const Entry& entry : group)
        if (eventName.empty() || entry.name == eventName)
            KestroEventManager::StopListening(entry.name, entry.callBack);
    if (!eventName.empty())
        std::erase_if(group, [&eventName](const Entry& entry) { return entry.name == eventName; });
}

// Tells what the group holds, not whether it is registered at the moment.
bool EventsGroup::Contains(const std::string& eventName) const {
    return std::any_of(group.begin(), group.end(),
                       [&eventName](const Entry& entry) { return entry.name == eventName; });
}

} // namespace Kestro::SDK
