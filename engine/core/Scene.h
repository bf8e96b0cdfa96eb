#pragma once
// Scenes: a persistent scene for objects kept across loads, the active scene, and single or additive
// loads of content documents, completed at the asynchronous-load stage of a later frame.
#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    const std::string& name() const { return sceneName; }
    int handle() const { return sceneHandle; }
    bool isLoaded() const { return loaded; }
    bool IsPersistent() const { return persistent; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class SceneManager;
    std::string sceneName;
    int sceneHandle = 0;
    bool loaded = false;
    bool persistent = false;
    bool placeholder = false; // the untitled scene that exists before the first load
};

class SceneManager {
public:
    // Builds the objects of the document `key` into `scene`. Throws with a message on failure, having
    // created nothing. Content installs the real one; tests may install their own.
    using Builder = std::function<void(Scene& scene, const std::string& key)>;
    // Returns the builder it replaces, so a test can put it back.
    static Builder SetBuilder(Builder builder);

    static Task<Scene*> LoadSceneAsync(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single);
    static Task<void> UnloadSceneAsync(const std::string& key);
    static Task<void> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& key);
    static Scene* PersistentScene();
    static int sceneCount(); // loaded scenes, the persistent one excluded
    static Scene* GetSceneAt(int index);
    static bool IsLoadPending();

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // Engine side.
    static void CompletePending(); // the asynchronous-load stage
    // Module hooks; they survive Reset. A built hook runs when a loaded scene's objects exist and the
    // scenes it replaces are gone, before its creation handlers; an unloaded hook runs once an unloaded
    // scene's objects are destroyed.
    static void AddBuiltHook(std::function<void(Scene*)> hook);
    static void AddUnloadedHook(std::function<void(Scene*)> hook);
    static void Reset();

private:
    static void UnloadNow(Scene* scene);
};

} // namespace engine
