#pragma once
// The content catalogue: content/catalog.json maps keys (spaces allowed) to documents,
//   {"Boot": {"kind": "scene", "path": "scenes/Boot.json"}, "Turret": {"kind": "template", ...}, ...}
// with kinds scene, template and asset, and paths relative to the content root.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class ContentKind { Scene, Template, Asset };
const char* ContentKindName(ContentKind kind);

struct CatalogEntry {
    std::string key;
    ContentKind kind = ContentKind::Scene;
    std::string path;           // as written, relative to the root
    std::filesystem::path file; // root / path
};

class Catalog {
public:
    // Reads ROOT/catalog.json. On failure the catalogue is left empty (pointing at `root`).
    static bool Load(const std::filesystem::path& root = DefaultRoot(), std::string* error = nullptr);
    // $GAME_CONTENT_DIR when set, else the source tree's content folder.
    static std::filesystem::path DefaultRoot();
    // Loads the default catalogue unless one was chosen since the last reset; false (with the
    // reason) when the chosen one failed to load.
    static bool EnsureLoaded(std::string* error = nullptr);
    static bool IsLoaded();

    // Lookups load the default catalogue first when none was chosen.
    static const CatalogEntry* Find(const std::string& key);
    static bool Has(const std::string& key) { return Find(key) != nullptr; }
    static std::vector<std::string> Keys();

    // The chosen root, else the default one.
    static std::filesystem::path Root();
    static std::filesystem::path File() { return Root() / "catalog.json"; }
    // Forgets the catalogue (static reset).
    static void Unload();
    // Changes whenever a catalogue is loaded or forgotten; caches by key drop their entries then.
    static std::uint64_t Generation();
};

} // namespace engine
