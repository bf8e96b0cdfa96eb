/*
 * Looks up texts in a table for one language at a time. SetLanguage and SetFolder only mark the
 * table as not loaded; the next TryGet, Get or HasKey goes through Table(), which reads the file.
 * A lookup therefore may touch the disk and log a warning, while a switch of language does not.
 */
#include "platform/localization/Localization.h"

#include "engine/content/Catalog.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <map>
#include <optional>

namespace platform {

namespace {

struct State {
    std::string language = Localization::kDefaultLanguage;
    // Unset means the default folder under the content root, worked out again on each Folder()
    // call.
    std::optional<std::filesystem::path> folder;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> table;
};

State& Current() {
    static State state;
    return state;
}

const engine::StaticReset resetLocalization([] { Localization::Reset(); });

void Load(State& s) {
    // Set before reading, so a missing or malformed file is tried and warned about once, not on
    // each lookup.
    s.loaded = true;
    s.table.clear();
    const std::filesystem::path file = Localization::Folder() / (s.language + ".json");
    nlohmann::ordered_json doc;
    std::string error;
    if (!engine::ReadJsonFile(file, doc, &error)) {
        engine::Log::Warning("Localization: no table for " + s.language + ": " + error);
        return;
    }
    if (!doc.is_object()) {
        engine::Log::Warning("Localization: " + file.string() + " is not a JSON object of key to text");
        return;
    }
    // Members that are not strings are skipped and behave like missing keys.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->is_string()) s.table[it.key()] = it->get<std::string>();
}

const std::map<std::string, std::string, std::less<>>& Table() {
    State& s = Current();
    if (!s.loaded) Load(s);
    return s.table;
}

} // namespace

const std::string& Localization::CurrentLanguage() {
    return Current().language;
}

void Localization::SetLanguage(const std::string& language) {
    State& s = Current();
    // Choosing the current language again keeps the loaded table, so it does not reread a changed
    // file.
    if (s.language == language) return;
    s.language = language;
    s.loaded = false;
    s.table.clear();
}

bool Localization::TryGet(const std::string& key, std::string& text) {
    const auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) return false;
    text = it->second;
    return true;
}

std::string Localization::Get(const std::string& key, const std::string& fallback) {
    std::string text;
    // The fallback stands in for a missing key only; a key whose text is empty returns the empty
    // text.
    return TryGet(key, text) ? text : fallback;
}

bool Localization::HasKey(const std::string& key) {
    return Table().count(key) != 0;
}

std::filesystem::path Localization::Folder() {
    const State& s = Current();
    return s.folder ? *s.folder : engine::Catalog::DefaultRoot() / "localization";
}

void Localization::SetFolder(const std::filesystem::path& folder) {
    State& s = Current();
    s.folder = folder;
    s.loaded = false;
    s.table.clear();
}

void Localization::Reset() {
    Current() = State{};
}

} // namespace platform
