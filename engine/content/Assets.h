#pragma once
// Data assets by catalogue key: {"type": "WeaponDatabase", "fields": {...}}. One shared instance per key,
// loaded on first use and kept for the process (a static reset clears it).
#include "engine/content/Archive.h"
#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Task.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Assets {
public:
    // The asset `key` as a T; null, with a logged error, when it is missing, fails to load or is
    // of another type.
    template <class T> static T* Load(const std::string& key) {
        static_assert(std::is_base_of_v<DataAsset, T>, "Assets::Load is for data assets");
        return As<T>(LoadAsset(key), key);
    }
    // The same, as a task: complete at once when the asset is cached, else at the asynchronous-load stage
    // of a later frame. A failed load completes with null (and the logged error).
    template <class T> static Task<T*> LoadAsync(const std::string& key) {
        static_assert(std::is_base_of_v<DataAsset, T>, "Assets::LoadAsync is for data assets");
        if (DataAsset* cached = Cached(key)) return Task<T*>::FromResult(As<T>(cached, key));
        TaskSource<T*> source;
        Enqueue(key, [source, key](DataAsset* asset) mutable { source.SetResult(As<T>(asset, key)); });
        return source.GetTask();
    }

    static DataAsset* LoadAsset(const std::string& key);
    // The loaded asset, or null when it is not loaded (never loads).
    static DataAsset* Cached(const std::string& key);
    // Keeps an asset made by code under `key` (its name becomes the key), replacing any asset loaded
    // under it; it lives as long as the assets loaded from the current catalogue.
    static DataAsset* Add(const std::string& key, std::unique_ptr<DataAsset> asset);
    // Completes the asynchronous loads asked for before this frame (the engine's asynchronous-load stage).
    static void CompletePending();
    // Drops every asset and pending load (static reset).
    static void Clear();

private:
    template <class T> static T* As(DataAsset* asset, const std::string& key) {
        if (!asset) return nullptr;
        if (auto* typed = dynamic_cast<T*>(asset)) return typed;
        ReportWrongType(key, asset, TypeLabel<T>());
        return nullptr;
    }
    static void ReportWrongType(const std::string& key, const DataAsset* asset, const char* wanted);
    static void Enqueue(const std::string& key, std::function<void(DataAsset*)> done);
};

template <class T>
requires std::derived_from<T, DataAsset>
struct AssetLoader<T> {
    static T* Load(const std::string& key) { return Assets::Load<T>(key); }
};

} // namespace engine
