#pragma once
// The static event bus keyed by text: listeners without arguments, emits now, later or by object filter,
// pauses, per-name data slots and data groups.
//
// Values are std::any. The bus keeps engine objects as Ref<GameObject> (a GameObject* handed in is turned
// into one, a null pointer into an empty value), so a destroyed object reads as null; const char* is kept
// as std::string. An empty std::any is the null value.
//
// A listener that throws is logged on the engine error log and the emit goes on with the others.
#include "game/Common.h"

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestro::SDK {

namespace eventbus_detail {
// The bus's own form of a value (see above).
std::any Normalize(std::any value);
// The live engine object held by `value`, or null.
GameObject* AsGameObject(const std::any& value);
// The text held by `value`, or nothing.
const std::string* AsText(const std::any& value);

template <class T> std::optional<T> As(const std::any& value) {
    if constexpr (std::is_same_v<T, GameObject*>) {
        if (GameObject* go = AsGameObject(value)) return go;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        if (GameObject* go = AsGameObject(value)) return Ref<GameObject>(go);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const std::string* s = AsText(value)) return *s;
        return std::nullopt;
    } else {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return std::nullopt;
    }
}

std::size_t HashOf(const engine::detail::CallbackKey& key);
} // namespace eventbus_detail

struct EventName {
    static constexpr const char* EV_SHOW_ANIM_COIN = "EV_SHOW_ANIM_COIN";
    static constexpr const char* EV_CHANGE_COIN = "EV_CHANGE_COIN";
    static constexpr const char* EV_CHANGE_SOUND_VOL = "EV_CHANGE_SOUND_VOL";
    static constexpr const char* EV_CHANGE_MUSIC_VOL = "EV_CHANGE_MUSIC_VOL";
    static constexpr const char* EV_PURCHASED_NOADS = "EV_PURCHASED_NOADS";
    static constexpr const char* EV_PLAYER_DIE = "EV_PLAYER_DIE";
    static constexpr const char* EV_WIN_CAMPAIGN = "EV_WIN_CAMPAIGN";
    static constexpr const char* EV_INIT_REMOTE_FIREBASE_SUCCESS = "EV_INIT_REMOTE_FIREBASE_SUCCESS";
    static constexpr const char* EV_INIT_FIREBASE_SUCCESS = "EV_INIT_FIREBASE_SUCCESS";
    static constexpr const char* EV_TIME_OUT = "EV_TIME_OUT";
};

// One value with an optional id. Reads give 0, 0, false for a missing or mistyped value; ToString gives
// "" for a value of another type and nothing for a missing one.
struct DataGroup {
    std::any data;
    std::optional<std::string> id;

    DataGroup() = default;
    template <class V>
    requires(!std::is_same_v<std::decay_t<V>, DataGroup>)
        DataGroup(V&& value, std::optional<std::string> valueId = std::nullopt)
        : data(eventbus_detail::Normalize(std::any(std::forward<V>(value)))), id(std::move(valueId)) {}

    GameObject* ToGameObject() const { return eventbus_detail::AsGameObject(data); }
    int ToInt() const;
    float ToFloat() const;
    bool ToBool() const;
    std::optional<std::string> ToString() const;
};

// Values looked up by id; each conversion keeps what it found in objectData.
struct IndexedDataGroup {
    std::vector<DataGroup> data;
    std::any objectData;

    // The data of the first entry with this id; empty when none.
    std::any Find(const std::string& entryId) const;
    GameObject* ToGameObject(const std::string& entryId);
    int ToInt(const std::string& entryId);
    float ToFloat(const std::string& entryId);
    std::optional<std::string> ToString(const std::string& entryId);
    bool ToBool(const std::string& entryId);
    std::any GetObject(const std::string&) const { return {}; }
    bool IsEmpty() const { return data.empty(); }

private:
    DataGroup Found(const std::string& entryId);
};

// One part of an emit filter: "En*" starts with, "*my" ends with, "*em*" contains, "Enemy" exact.
struct SFilter {
    std::string value; // the pattern without its "*"
    bool starts = false;
    bool ends = false;
    bool contains = false;
    bool exact = false;

    SFilter() = default;
    explicit SFilter(const std::string& pattern);
    bool Passes(const std::string& text) const;
};

class KestroEventManager {
public:
    // Listening. Each returns whether the listener was added: a missing target or an id already in use
    // under this event is refused (and logged) before anything is added.
    static bool StartListening(const std::string& eventName, const Action& callBack,
                               const std::string& callBackID = "");
    // Also hears the emits filtered on the target's name, tag and layer as they are now.
    static bool StartListening(const std::string& eventName, GameObject* target, const Action& callBack,
                               const std::string& callBackID = "");
    // Hears the emits of `eventName` whose data slot holds a T (a live object for GameObject*). Listening
    // again with the same callback adds another wrapper; only the latest is kept for StopListening<T>.
    template <class T> static void StartListening(const std::string& eventName, const Delegate<T>& callback) {
        Action wrapper([eventName, callback] {
            if (auto value = eventbus_detail::As<T>(GetData(eventName))) callback(*value);
        });
        ListenTyped(eventName, TypedKey(eventName, callback.Key()), wrapper);
    }

    // Removes every occurrence of `callBack` from the list of `eventName`.
    static void StopListening(const std::string& eventName, const Action& callBack);
    // Removes the listener recorded under the id, the target-key one as well, and frees the id.
    static void StopListening(const std::string& eventName, const std::string& callBackID);
    static void StopListening(const std::string& eventName, const char* callBackID) {
        StopListening(eventName, std::string(callBackID ? callBackID : ""));
    }
    template <class T> static void StopListening(const std::string& eventName, const Delegate<T>& callback) {
        StopTyped(eventName, TypedKey(eventName, callback.Key()));
    }
    // Drops every listener, key, id and pause entry.
    static void StopAll();

    // Emitting. A paused or unknown key drops the emit (and then keeps no sender).
    static void EmitEvent(const std::string& eventName);
    static void EmitEvent(const std::string& eventName, const std::any& sender);
    // Real-time delay in seconds, cut to whole milliseconds; none at all runs now.
    static void EmitEvent(const std::string& eventName, float delay);
    static void EmitEvent(const std::string& eventName, float delay, const std::any& sender);
    // Emits every known key that begins with `eventName`, contains "_" and matches `filter`
    // ("name:En*;tag:Boss;layer:8").
    static void EmitEvent(const std::string& eventName, const std::string& filter, float delay = 0,
                          const std::any& sender = {});
    static void EmitEvent(const std::string& eventName, const char* filter, float delay = 0,
                          const std::any& sender = {}) {
        EmitEvent(eventName, std::string(filter ? filter : ""), delay, sender);
    }
    // Stores the data (even when nobody hears it), then emits.
    static void EmitEventData(const std::string& eventName, const std::any& data, float delay = 0);

    // Pausing. A key without a pause entry counts as paused; naming one does not give it an entry.
    static void PauseListening();
    static void RestartListening();
    static void PauseListening(const std::string& eventName);
    static void RestartListening(const std::string& eventName);
    static bool isPaused(const std::string& eventName);
    static bool EventExists(const std::string& eventName);
    static bool IsListening();

    // Data slots.
    static void SetData(const std::string& eventName, const std::any& data);
    static std::any GetData(const std::string& eventName);
    static GameObject* GetGameObject(const std::string& eventName);
    static int GetInt(const std::string& eventName);
    static float GetFloat(const std::string& eventName);
    static bool GetBool(const std::string& eventName);
    // "" when there is no slot or it holds something else; nothing when the slot holds null.
    static std::optional<std::string> GetString(const std::string& eventName);
    static std::any GetSender(const std::string& eventName);

    // Data groups: a name holds either plain values or indexed ones, never both.
    static void SetDataGroup(const std::string& eventName, const std::vector<std::any>& values);
    static std::optional<std::vector<DataGroup>> GetDataGroup(const std::string& eventName);
    static void SetIndexedDataGroup(const std::string& eventName, const std::vector<DataGroup>& groups);
    static IndexedDataGroup GetIndexedDataGroup(const std::string& eventName);

    // Clears the slots and senders (the groups stay).
    static void ClearData();
    static void Dispose(const std::string& eventName);
    static void DisposeAll();

private:
    static std::string TypedKey(const std::string& eventName, const engine::detail::CallbackKey& key) {
        return eventName + "_" + std::to_string(eventbus_detail::HashOf(key));
    }
    static void ListenTyped(const std::string& eventName, const std::string& typedKey, const Action& wrapper);
    static void StopTyped(const std::string& eventName, const std::string& typedKey);
};

// Listeners added and removed together.
class EventsGroup {
public:
    struct Entry {
        std::string name;
        Action callBack;
    };
    std::vector<Entry> group;

    void Add(const std::string& eventName, const Action& callBack) { group.push_back({eventName, callBack}); }
    void StartListening() const;
    // "" stops every entry and keeps them; a name stops that name's entries and forgets them.
    void StopListening(const std::string& eventName = "");
    bool Contains(const std::string& eventName) const;
};

} // namespace Kestro::SDK
