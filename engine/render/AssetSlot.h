#pragma once
// A component's hold on a data asset: a catalogue key from its document, or an asset set at run time.
// Copies made by Instantiate keep the same asset either way.
#include "engine/content/Archive.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Assets.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {

template <class T> class AssetSlot {
public:
    AssetSlot() = default;
    explicit AssetSlot(std::string key) : keyRef(std::move(key)) {}

    // The asset set at run time, else the one behind the key (loaded on first use; null when missing).
    T* get() const {
        if (T* l = live.get()) return l;
        if (keyRef.empty() || resolved) return nullptr;
        resolved = true;
        live = keyRef.get();
        return live.get();
    }
    void Set(T* asset) {
        live = asset;
        keyRef.SetKey({});
        resolved = true;
    }
    const std::string& key() const { return keyRef.key(); }
    void SetKey(std::string key) {
        keyRef.SetKey(std::move(key));
        live = nullptr;
        resolved = false;
    }

    // `name` holds the key; `name`+"Asset" the live asset, so copies share it.
    void Visit(Archive& a, const char* name) {
        AssetRef<T> key = keyRef;
        a(name, key);
        Ref<T> asset = live;
        const std::string liveName = std::string(name) + "Asset";
        a(liveName, asset);
        if (a.IsReading()) {
            if (!(key == keyRef)) SetKey(key.key());
            if (asset) live = asset;
        }
    }

private:
    AssetRef<T> keyRef;
    mutable Ref<T> live;
    mutable bool resolved = false;
};

} // namespace engine
