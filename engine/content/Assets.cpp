/*
 * Turns catalogue keys into data assets, read from JSON on first use and then owned by a cache
 * that hands out raw pointers. A lookup goes through the cache, which is emptied when the
 * catalogue generation changes, then through the remembered failures, and only then to the file.
 * Other code can also put finished assets into the same cache. Queued requests sit beside it and
 * run through the same lookup on a later frame stamp, so a continuation gets null when its load
 * fails.
 */
#include "engine/content/Assets.h"

#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonFile.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {
namespace {

struct Pending {
    std::string key;
    long stamp = 0;
    std::function<void(DataAsset*)> done;
};

struct State {
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> loaded;
    std::set<std::string, std::less<>> failed; // reported once each
    std::vector<Pending> pending;
    std::uint64_t catalog = 0; // the catalogue generation the cache belongs to
};

// Gives the state without touching the catalogue. Queueing and clearing use it directly, so
// neither one loads a catalogue or empties the cache because of a new generation.
State& Current() {
    static State state;
    return state;
}

// The cache for lookups: emptied when another catalogue was loaded since it was filled.
State& Cache() {
    State& s = Current();
    // Comes before the comparison so that a generation changed by this very load is noticed in the
    // same call.
    Catalog::EnsureLoaded();
    if (s.catalog != Catalog::Generation()) {
        s.loaded.clear();
        s.failed.clear();
        s.catalog = Catalog::Generation();
    }
    return s;
}

StaticReset resetAssets([] { Assets::Clear(); });

// Builds one asset from its file without caching it. On any failure it returns null with the
// reason in `error`, and a half-read asset is destroyed with its unique_ptr.
std::unique_ptr<DataAsset> Read(const std::string& key, std::string& error) {
    const CatalogEntry* entry = Catalog::Find(key);
    if (!entry) {
        std::string why;
        // Asked again only to tell a missing key from a catalogue that did not load, and to get
        // the reason for the latter.
        error = Catalog::EnsureLoaded(&why)
                    ? fmt::format("no asset \"{}\" in {}", key, Catalog::File().string())
                    : "no content catalogue: " + why;
        return nullptr;
    }
    if (entry->kind != ContentKind::Asset) {
        error = fmt::format("\"{}\" is a {}, not a data asset", key, ContentKindName(entry->kind));
        return nullptr;
    }
    const std::string source = entry->file.string();
    nlohmann::ordered_json json;
    if (!ReadJsonFile(entry->file, json, &error)) return nullptr;
    if (!json.is_object()) {
        error = source + ": expected an object with \"type\" and \"fields\"";
        return nullptr;
    }
    auto type = json.find("type");
    if (type == json.end() || !type->is_string()) {
        error = source + ": \"type\" names the data asset's type";
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    std::unique_ptr<DataAsset> asset = DataAssetRegistry::Create(typeName);
    if (!asset) {
        error = fmt::format("{}: unknown data asset type \"{}\"", source, typeName);
        return nullptr;
    }
    // Absent or null "fields" is accepted: the asset keeps the values it was created with.
    if (auto fields = json.find("fields"); fields != json.end() && !fields->is_null()) {
        if (!fields->is_object()) {
            error = source + ": \"fields\" must be an object";
            return nullptr;
        }
        // No resolver is passed, so a non-zero object reference in the fields is an error.
        // AssetRef fields only store their key here, so assets that name each other do not load
        // each other while being read.
        Archive a = Archive::Reader(*fields);
        try {
            asset->Visit(a);
        } catch (const std::exception& e) {
            error = fmt::format("{}: {}: reading its fields failed: {}", source, typeName, e.what());
            return nullptr;
        }
        if (a.Failed()) {
            error = fmt::format("{}: {}, field '{}': {}", source, typeName, a.ErrorPath(), a.ErrorMessage());
            return nullptr;
        }
    }
    asset->SetName(key);
    return asset;
}

} // namespace

DataAsset* Assets::LoadAsset(const std::string& key) {
    State& s = Cache();
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second.get();
    // A failed key answers null without another read or log line until Add supplies it, Clear runs
    // or the catalogue generation changes.
    if (s.failed.count(key)) return nullptr;
    // A part of a model ("KEY#mesh0.0") is made when the model's prototype is built.
    if (const auto hash = key.find('#'); hash != std::string::npos) {
        // For "KEY#mesh0.0" this is "KEY". If the part is still not cached after the prototype
        // call, the full key goes on to Read like any other.
        const std::string model = key.substr(0, hash);
        const CatalogEntry* entry = Catalog::Find(model);
        if (entry && entry->kind == ContentKind::Template && Templates::Prototype(model)) {
            if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second.get();
        }
    }
    std::string error;
    std::unique_ptr<DataAsset> asset = Read(key, error);
    if (!asset) {
        s.failed.insert(key);
        Log::Error("asset \"" + key + "\" not loaded: " + error);
        return nullptr;
    }
    DataAsset* raw = asset.get();
    s.loaded.emplace(key, std::move(asset));
    return raw;
}

DataAsset* Assets::Cached(const std::string& key) {
    State& s = Cache();
    auto it = s.loaded.find(key);
    return it == s.loaded.end() ? nullptr : it->second.get();
}

// `asset` must not be null. An asset already cached under the key is destroyed, so pointers to it
// from earlier lookups become invalid.
DataAsset* Assets::Add(const std::string& key, std::unique_ptr<DataAsset> asset) {
    State& s = Cache();
    asset->SetName(key);
    s.failed.erase(key);
    DataAsset* raw = asset.get();
    s.loaded.insert_or_assign(key, std::move(asset));
    return raw;
}

void Assets::Enqueue(const std::string& key, std::function<void(DataAsset*)> done) {
    Current().pending.push_back({key, Engine::FrameStamp(), std::move(done)});
}

void Assets::CompletePending() {
    State& s = Current();
    if (s.pending.empty()) return;
    const long now = Engine::FrameStamp();
    // Loads asked for during this stage (by a continuation) complete on a later frame.
    std::vector<Pending> ready, later;
    // A request queued at stamp 7 waits while the stamp is 7 and is ready from 8 on. Both lists
    // keep the order of queueing.
    for (Pending& p : s.pending)
        (p.stamp < now ? ready : later).push_back(std::move(p));
    // Put back before any continuation runs, since one may call Enqueue, which appends to this
    // vector; the loop below walks only the local list.
    s.pending = std::move(later);
    for (Pending& p : ready)
        p.done(LoadAsset(p.key));
}

// Destroys every cached asset, which invalidates the pointers handed out, and drops queued
// requests without calling their continuations.
void Assets::Clear() {
    State& s = Current();
    s.pending.clear();
    s.loaded.clear();
    s.failed.clear();
}

// Only logs, and reads the type name from `asset`, which must not be null.
void Assets::ReportWrongType(const std::string& key, const DataAsset* asset, const char* wanted) {
    Log::Error(fmt::format("asset \"{}\" is a {}, not a {}", key, asset->TypeName(), wanted));
}

} // namespace engine
