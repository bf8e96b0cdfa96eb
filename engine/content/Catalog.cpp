/*
 * Keeps the one process-wide table of content entries read from a root folder's catalog.json. Load
 * replaces the whole table and remembers its outcome, and Find and Keys go through EnsureLoaded,
 * which loads the default root when none was chosen. A failed load still counts as chosen, so
 * lookups then return nothing instead of trying again. Load and Unload both raise a generation
 * number that holders of derived data compare with their own.
 */
#include "engine/content/Catalog.h"

#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <cstdlib>
#include <fmt/format.h>
#include <map>

namespace engine {
namespace {

struct State {
    bool chosen = false; // a root was chosen (loaded or failed) since the last reset
    bool loaded = false;
    std::string error;
    std::filesystem::path root;
    std::map<std::string, CatalogEntry, std::less<>> entries;
};

State& Current() {
    static State state;
    return state;
}

// Kept outside State because Load and Unload overwrite State whole; inside it the count would fall
// back to 0 and a cache could mistake a new catalogue for its old one.
std::uint64_t generation = 0;

StaticReset resetCatalog([] { Catalog::Unload(); });

// Compares against ContentKindName, so the spelling lives in one place; a new kind must also join
// this list to be accepted. kind is untouched on a mismatch.
bool ParseKind(const std::string& text, ContentKind& kind) {
    for (ContentKind k : {ContentKind::Scene, ContentKind::Template, ContentKind::Asset})
        if (text == ContentKindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

} // namespace

const char* ContentKindName(ContentKind kind) {
    switch (kind) {
    case ContentKind::Scene:
        return "scene";
    case ContentKind::Template:
        return "template";
    case ContentKind::Asset:
        return "asset";
    }
    return "?";
}

bool Catalog::Load(const std::filesystem::path& root, std::string* error) {
    State& s = Current();
    s = State{};
    ++generation;
    // Set before anything can fail, so that EnsureLoaded later reports this root's error rather
    // than loading the default over it.
    s.chosen = true;
    s.root = root.lexically_normal();
    const std::filesystem::path file = s.root / "catalog.json";

    auto fail = [&](std::string message) {
        // Entries read before the bad one go too: an error in the third entry leaves none.
        s.entries.clear();
        s.error = std::move(message);
        if (error) *error = s.error;
        return false;
    };

    nlohmann::ordered_json json;
    std::string why;
    if (!ReadJsonFile(file, json, &why)) return fail(why);
    if (!json.is_object()) return fail(file.string() + ": expected an object of keys");
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const auto& entry = it.value();
        std::string where = fmt::format("{}: entry \"{}\"", file.string(), key);
        if (key.empty()) return fail(file.string() + ": an entry has an empty key");
        if (!entry.is_object()) return fail(where + ": expected an object with \"kind\" and \"path\"");
        auto kind = entry.find("kind");
        auto path = entry.find("path");
        CatalogEntry e;
        e.key = key;
        if (kind == entry.end() || !kind->is_string() || !ParseKind(kind->get<std::string>(), e.kind))
            return fail(where + ": \"kind\" must be \"scene\", \"template\" or \"asset\"");
        if (path == entry.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
            return fail(where + ": \"path\" must be a file path relative to the content folder");
        e.path = path->get<std::string>();
        e.file = (s.root / e.path).lexically_normal();
        s.entries.emplace(key, std::move(e));
    }
    s.loaded = true;
    return true;
}

std::filesystem::path Catalog::DefaultRoot() {
    if (const char* dir = std::getenv("GAME_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(GAME_SOURCE_DIR) / "content";
}

bool Catalog::EnsureLoaded(std::string* error) {
    State& s = Current();
    if (!s.chosen) {
        std::string why;
        if (!Load(DefaultRoot(), &why)) Log::Error("content catalogue: " + why);
    }
    if (!s.loaded && error) *error = s.error;
    return s.loaded;
}

bool Catalog::IsLoaded() {
    return Current().loaded;
}

// The pointer goes into the map and holds until the next Load or Unload.
const CatalogEntry* Catalog::Find(const std::string& key) {
    if (!EnsureLoaded()) return nullptr;
    const State& s = Current();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalog::Keys() {
    std::vector<std::string> keys;
    if (!EnsureLoaded()) return keys;
    for (const auto& entry : Current().entries)
        keys.push_back(entry.first);
    return keys;
}

// Does not load anything: before a choice it only names the folder that EnsureLoaded would use.
std::filesystem::path Catalog::Root() {
    const State& s = Current();
    return s.chosen ? s.root : DefaultRoot();
}

void Catalog::Unload() {
    Current() = State{};
    ++generation;
}

std::uint64_t Catalog::Generation() {
    return generation;
}

} // namespace engine
