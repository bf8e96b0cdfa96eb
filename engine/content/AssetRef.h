#pragma once
// A reference to a catalogue key: a data asset, a template, or anything else a loader knows, resolved on
// use through the catalogue.
#include <string>
#include <utility>

namespace engine {

// Loads the thing behind a catalogue key; each kind of asset brings its own loader: Assets.h for data
// assets, Instantiate.h for templates (their prototype object) and for components of a template's root.
template <class T> struct AssetLoader;

template <class T> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string key) : assetKey(std::move(key)) {}

    const std::string& key() const { return assetKey; }
    void SetKey(std::string key) { assetKey = std::move(key); }
    bool empty() const { return assetKey.empty(); }

    // Null when the key is empty or the load fails (the loader logs why and caches what it loaded).
    T* get() const { return assetKey.empty() ? nullptr : AssetLoader<T>::Load(assetKey); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const AssetRef& other) const { return assetKey == other.assetKey; }

private:
    std::string assetKey;
};

} // namespace engine
