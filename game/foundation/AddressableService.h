#pragma once
// Scenes and assets by catalogue key, loaded asynchronously and cached by key; concurrent requests for
// one asset share one load.
#include "game/Common.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

// ---- keyed asset system: handles over the catalogue, the templates, the data assets and the scenes

// A loaded scene, or none. Reads as not loaded once the scene was unloaded (the pointer is never
// handed out after that).
class SceneInstance {
public:
    SceneInstance() = default;
    SceneInstance(Scene* scene, std::string key);

    // The scene while it is loaded, else null.
    Scene* scene() const;
    bool IsLoaded() const { return scene() != nullptr; }
    bool IsEmpty() const { return raw == nullptr; }
    const std::string& key() const { return sceneKey; }

    bool operator==(const SceneInstance& o) const { return raw == o.raw && handle == o.handle; }

private:
    Scene* raw = nullptr;
    int handle = 0; // scene handles are never reused, so a freed address cannot pass for a new scene
    std::string sceneKey;
};

namespace keyed_detail {
struct AssetHandleState;
struct SceneHandleState;
} // namespace keyed_detail

// One asset load: valid until released; its result is a template's prototype (GameObject) or a data
// asset. Copies share the load.
class AssetHandle {
public:
    AssetHandle() = default;
    bool IsValid() const;
    bool IsDone() const;
    // The loaded object; null before the load ended, after a failure, or once released.
    Object* Result() const;
    const std::string& key() const;
    // Completes with the result, or with the load's fault.
    Task<Object*> Completion() const;
    void Release();

    explicit AssetHandle(std::shared_ptr<keyed_detail::AssetHandleState> s) : state(std::move(s)) {}

private:
    std::shared_ptr<keyed_detail::AssetHandleState> state;
};

// One scene load: valid until released (or unloaded through it).
class SceneHandle {
public:
    SceneHandle() = default;
    bool IsValid() const;
    bool IsDone() const;
    // The scene so far: empty while loading or after a failed load.
    SceneInstance Result() const;
    const std::string& key() const;
    Task<SceneInstance> Completion() const;
    void Release();

    explicit SceneHandle(std::shared_ptr<keyed_detail::SceneHandleState> s) : state(std::move(s)) {}
    const std::shared_ptr<keyed_detail::SceneHandleState>& State() const { return state; }

private:
    std::shared_ptr<keyed_detail::SceneHandleState> state;
};

class KeyedAssets {
public:
    // Loads a template or a data asset by its catalogue key; completes at the load stage of a later frame
    // (a data asset already loaded completes at once). A key that is missing, names a scene, or fails to
    // build faults the handle's task.
    static AssetHandle LoadAssetAsync(const std::string& key);
    // Scenes activate when loaded.
    static SceneHandle LoadSceneAsync(const std::string& key, LoadSceneMode mode);
    // Unloads the handle's scene (once loaded, when still loading), then (with releaseHandle) releases
    // the handle. A scene that is no longer loaded, or failed to load, completes at once.
    static Task<void> UnloadSceneAsync(SceneHandle handle, bool releaseHandle = true);
    // A copy of the template under `parent` at its local pose (no parent: the active scene), tracked
    // until ReleaseInstance. Completes at the load stage of a later frame; a missing template faults.
    static Task<GameObject*> InstantiateAsync(const std::string& key, Transform* parent = nullptr);
    // Destroys a tracked instance; false (and nothing destroyed) for one made elsewhere.
    static bool ReleaseInstance(GameObject* instance);
    static bool IsTrackedInstance(const GameObject* instance);
    // Done at the load stage of a later frame: nothing here holds memory of its own.
    static Task<void> UnloadUnusedAssets();

    // Valid handles of a key, and loads started since the reset (diagnostics and tests).
    static int ReferenceCount(const std::string& key);
    static int LoadsStarted(const std::string& key);

    // The engine's load stage (registered on first use).
    static void CompletePending();
    static void Clear();
};

// ---- the loading service

class AddressableService {
public:
    static Task<SceneInstance> LoadScene(std::string sceneKey, LoadSceneMode mode = LoadSceneMode::Single);
    static Task<SceneInstance> LoadScene(const AssetRef<Scene>& assetRef, LoadSceneMode mode = LoadSceneMode::Single);
    static Task<void> UnloadScene(std::string sceneKey);
    static Task<void> UnloadScene(const AssetRef<Scene>& assetRef);

    // T: GameObject, a component type (the component on the template's root) or a data asset type. A T
    // the loaded object is not (or has not) answers null.
    template <class T> static Task<T*> LoadAsset(std::string assetKey);
    template <class T> static Task<T*> LoadAsset(const AssetRef<T>& assetRef);

    static void ReleaseAsset(const std::string& assetKey);
    template <class T> static void ReleaseAsset(const AssetRef<T>& assetRef) {
        if (RefKeyValid(assetRef.key())) ReleaseAsset(assetRef.key());
    }

    static Task<GameObject*> Instantiate(std::string assetKey, Transform* parent = nullptr);
    static Task<GameObject*> Instantiate(const AssetRef<GameObject>& assetRef, Transform* parent = nullptr);
    static void ReleaseInstance(GameObject* instance);

    static Task<void> CleanupMemory();

    // The tables, for reading.
    static const std::map<std::string, SceneHandle>& SceneHandles() { return Tables().scenes; }
    static const std::map<std::string, AssetHandle>& AssetHandles() { return Tables().assets; }
    static bool IsLoading(const std::string& assetKey) { return Tables().loading.count(assetKey) > 0; }

    static constexpr const char* kSceneRefError =
        "[AddressableService] AssetReference (Scene) bị null hoặc chưa được gán data!";
    static constexpr const char* kAssetRefError =
        "[AddressableService] AssetReference bị null hoặc chưa được gán data trong Inspector!";

private:
    struct InFlight {
        Task<Object*> task;
        std::uint64_t id = 0;
    };
    struct State {
        std::map<std::string, SceneHandle> scenes;
        std::map<std::string, AssetHandle> assets;
        std::map<std::string, InFlight> loading;
        std::uint64_t nextLoad = 0;
    };
    static State& Tables();
    static bool RefKeyValid(const std::string& key);
    // The load of `key` in flight, or a new one.
    static Task<Object*> SharedLoad(const std::string& key);
    static Task<Object*> LoadProcess(std::string key, std::uint64_t id);
    static void LogWrongType(const std::string& key, const char* wanted);

    template <class T> static T* As(Object* loaded, const std::string& key) {
        if (!loaded) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            auto* go = dynamic_cast<GameObject*>(loaded);
            T* component = go ? go->GetComponent<T>() : nullptr;
            if (!component) LogWrongType(key, TypeLabel<T>());
            return component;
        } else {
            T* typed = dynamic_cast<T*>(loaded);
            if (!typed) LogWrongType(key, TypeLabel<T>());
            return typed;
        }
    }
};

template <class T> Task<T*> AddressableService::LoadAsset(std::string assetKey) {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T> ||
                      std::is_base_of_v<DataAsset, T>,
                  "LoadAsset loads templates (as GameObject or a component type) and data assets");
    auto cached = Tables().assets.find(assetKey);
    if (cached != Tables().assets.end()) co_return As<T>(cached->second.Result(), assetKey);
    Object* loaded = co_await SharedLoad(assetKey);
    co_return As<T>(loaded, assetKey);
}

template <class T> Task<T*> AddressableService::LoadAsset(const AssetRef<T>& assetRef) {
    if (!RefKeyValid(assetRef.key())) {
        Log::Error(kAssetRefError);
        return Task<T*>::FromResult(static_cast<T*>(nullptr));
    }
    return LoadAsset<T>(assetRef.key());
}
