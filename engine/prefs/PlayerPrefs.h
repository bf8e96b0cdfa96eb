#pragma once
// The plain preference store: typed key-value pairs in prefs.json in the data folder.
#include "engine/prefs/DurableStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One plain store over folder/prefs.json. Not thread-safe: the PlayerPrefs facade serialises calls.
//
// The file is readable JSON, one entry per line, the type kept beside the value:
//   {"version": 1, "values": {"music": {"int": 1}, "volume": {"float": 0.5}, "name": {"string": "A"}}}
// Non-finite floats are the strings "NaN", "Infinity" and "-Infinity"; strings that are not UTF-8 are
// stored as {"bytes": BASE64}.
class PlainPrefsStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    // Unsaved changes older than this are saved by Tick.
    static constexpr double kAutoSaveDelay = 1.0;

    // Loads folder/prefs.json: a missing file is an empty store; one that cannot be read or parsed is
    // moved aside to prefs.json.corrupt (.corrupt.1, ... when taken) with a warning, and the store starts empty.
    explicit PlainPrefsStore(const std::filesystem::path& folder);

    // A key holds one typed value: reading it as another type gives the default.
    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file durably when there are unsaved changes. False (and an error logged) on failure.
    bool Save();
    // Called every frame with the unscaled time since start: saves changes left unsaved for
    // kAutoSaveDelay seconds, counted from the frame of the first unsaved change.
    void Tick(double realSeconds);

    bool IsDirty() const { return dirty; }
    const std::filesystem::path& FilePath() const { return file.Path(); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Put(std::string_view key, Value value);
    void MarkDirty();
    void Load();
    bool Read(const std::string& text);
    std::string Serialize() const;

    DurableStore file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    double dirtySince = 0.0;
    double lastTick = 0.0;
};

// The game's plain store: a static facade over one PlainPrefsStore. Used before Open, it opens the
// store in DataFolder::Path(). SetInt, GetInt, SetString, GetString, HasKey, DeleteKey and DeleteAll
// come from StoreFacade.
class PlayerPrefs : public StoreFacade<PlayerPrefs, PlainPrefsStore> {
public:
    // Opens folder/prefs.json (saving and replacing a store already open).
    static void Open(const std::filesystem::path& folder);
    // Saves pending changes, then forgets the store.
    static void Close();
    // Forgets the store without saving.
    static void ResetForTests();

    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool Save();

    // Engine hooks: every frame (unscaled seconds since start), on pause, on quit.
    static void Tick(double realSeconds);
    static void OnPause();
    static void OnQuit();

private:
    friend StoreFacade<PlayerPrefs, PlainPrefsStore>;
    static StoreSlot<PlainPrefsStore>& Slot();
};

} // namespace engine
