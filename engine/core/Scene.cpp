/*
 * Keeps the list of scenes and carries out loads and unloads in two phases. A request only queues
 * a stamped PendingOp and returns its task; CompletePending later does the work for requests from
 * earlier frames, in the order they were made. The state is file-wide: `scenes` owns the Scene
 * objects, while the active and persistent pointers merely refer into it. Reset has to run before
 * the persistent and untitled scenes exist.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Both task sources are constructed for each request, but only the one matching `load` is ever
// completed.
struct PendingOp {
    bool load = true;
    std::string key;
    LoadSceneMode mode = LoadSceneMode::Single;
    long stamp = 0;
    Scene* target = nullptr; // unloads
    TaskSource<Scene*> loadDone;
    TaskSource<void> unloadDone;
};

std::vector<std::unique_ptr<Scene>> scenes;
Scene* activeScene = nullptr;
Scene* persistentScene = nullptr;
SceneManager::Builder builder;
std::vector<PendingOp> pending;
// Reset leaves this running, so a handle is not reused after a reset.
int nextHandle = 0;
std::vector<std::function<void(Scene*)>> builtHooks;
std::vector<std::function<void(Scene*)>> unloadedHooks;

const char* ModeName(LoadSceneMode m) { return m == LoadSceneMode::Single ? "single" : "additive"; }

} // namespace

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

// Scans all engine objects and returns a separate list, so UnloadNow can destroy the roots while
// walking it. Objects already being destroyed are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Get().Objects())
        if (!go->transform()->parent() && go->scene() == this && !go->IsDestroying()) out.push_back(go.get());
    return out;
}

SceneManager::Builder SceneManager::SetBuilder(Builder b) { return std::exchange(builder, std::move(b)); }

Task<Scene*> SceneManager::LoadSceneAsync(const std::string& key, LoadSceneMode mode) {
    Trace::Emit("scene load " + key + " " + ModeName(mode));
    PendingOp op;
    op.load = true;
    op.key = key;
    op.mode = mode;
    op.stamp = Engine::FrameStamp();
    // The task has to be taken before the move below, which leaves `op` without its shared task
    // state.
    Task<Scene*> task = op.loadDone.GetTask();
    pending.push_back(std::move(op));
    return task;
}

// An unknown name gives null here, which the overload below turns into a faulted task.
Task<void> SceneManager::UnloadSceneAsync(const std::string& key) { return UnloadSceneAsync(GetSceneByName(key)); }

Task<void> SceneManager::UnloadSceneAsync(Scene* scene) {
    // The untitled placeholder is refused too, because its `loaded` flag is never set.
    if (!scene || scene->persistent || !scene->loaded) return Task<void>::FromError("scene is not loaded");
    Trace::Emit("scene unload " + scene->sceneName);
    PendingOp op;
    op.load = false;
    op.key = scene->sceneName;
    op.target = scene;
    op.stamp = Engine::FrameStamp();
    Task<void> task = op.unloadDone.GetTask();
    pending.push_back(std::move(op));
    return task;
}

Scene* SceneManager::GetActiveScene() { return activeScene; }

// Accepts the placeholder although it is not loaded. Choosing the scene that is already active
// succeeds without raising the event.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || (!scene->loaded && !scene->placeholder) || scene->persistent) return false;
    if (scene == activeScene) return true;
    Scene* previous = activeScene;
    // Assigned before the event, so listeners that ask for the active scene get the new one.
    // `previous` is null when nothing was active.
    activeScene = scene;
    if (!scene->placeholder) Trace::Emit("scene active " + scene->sceneName);
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& key) {
    for (auto& s : scenes)
        if (s->loaded && !s->persistent && s->sceneName == key) return s.get();
    return nullptr;
}

Scene* SceneManager::PersistentScene() { return persistentScene; }

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : scenes)
        if (s->loaded && !s->persistent) ++n;
    return n;
}

// The index drops only on scenes that pass the first two tests. With persistent, A, B and index 1,
// persistent is skipped, A lowers it to 0 and B is returned. An index out of range gives null.
Scene* SceneManager::GetSceneAt(int index) {
    for (auto& s : scenes)
        if (s->loaded && !s->persistent && index-- == 0) return s.get();
    return nullptr;
}

// Counts queued unloads as well as loads. A request stops counting once CompletePending has taken
// it off the queue, even while its scene is still being built.
bool SceneManager::IsLoadPending() { return !pending.empty(); }

void SceneManager::AddBuiltHook(std::function<void(Scene*)> hook) { builtHooks.push_back(std::move(hook)); }

void SceneManager::AddUnloadedHook(std::function<void(Scene*)> hook) { unloadedHooks.push_back(std::move(hook)); }

// Hooks and listeners run after the objects are gone but while the Scene itself still exists; the
// last line frees it, and pointers to it are invalid from then on.
void SceneManager::UnloadNow(Scene* scene) {
    for (GameObject* root : scene->GetRootGameObjects()) Engine::Get().DestroyImmediate(root);
    scene->loaded = false;
    for (auto& hook : unloadedHooks) hook(scene);
    sceneUnloaded.Invoke(scene);
    if (activeScene == scene) {
        // Cleared first, so the event for the replacement reports null as the previous scene. It
        // stays null when no other loaded scene is left.
        activeScene = nullptr;
        for (auto& s : scenes)
            if (s.get() != scene && s->loaded && !s->persistent) {
                SetActiveScene(s.get());
                break;
            }
    }
    std::erase_if(scenes, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

void SceneManager::CompletePending() {
    long now = Engine::FrameStamp();
    // Operations requested during this stage (by a continuation) complete on a later frame.
    std::vector<PendingOp> ready;
    for (auto it = pending.begin(); it != pending.end();) {
        // A request stamped 7 waits while `now` is 7 and is taken from 8 on. Due requests move to
        // their own list first, because builders, hooks and continuations may add to `pending`
        // during the work.
        if (it->stamp < now) {
            ready.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : ready) {
        if (!op.load) {
            // An earlier operation in the same batch may already have removed the target, so the
            // pointer is looked up before use. The task succeeds either way.
            auto alive = std::find_if(scenes.begin(), scenes.end(),
                                      [&op](const std::unique_ptr<Scene>& s) { return s.get() == op.target; });
            if (alive != scenes.end()) UnloadNow(op.target);
            op.unloadDone.SetResult();
            continue;
        }

        auto scene = std::make_unique<Scene>();
        scene->sceneName = op.key;
        scene->sceneHandle = ++nextHandle;
        Scene* raw = scene.get();
        // Listed before it is built, but with `loaded` still false, so lookups by name or index
        // and the scene count pass over it.
        scenes.push_back(std::move(scene));

        Engine& engine = Engine::Get();
        engine.BeginBatch();
        std::optional<std::string> failure = CatchFailure([&] {
            // Thrown inside the guarded call so that a missing builder takes the same failure path
            // as a builder that throws.
            if (!builder) throw std::runtime_error("no scene builder is installed");
            builder(*raw, op.key);
        });
        // The old scenes have not been touched yet, so a failed single load leaves them and the
        // active scene as they were. The batch is closed without running its starts.
        if (failure) {
            const std::string& error = *failure;
            engine.EndBatch();
            for (GameObject* root : raw->GetRootGameObjects()) engine.DestroyImmediate(root);
            std::erase_if(scenes, [raw](const std::unique_ptr<Scene>& s) { return s.get() == raw; });
            Log::Error("scene " + op.key + " failed to load: " + error);
            op.loadDone.SetError("scene " + op.key + " failed to load: " + error);
            continue;
        }
        if (op.mode == LoadSceneMode::Single) {
            // Collected first because UnloadNow erases from `scenes`. The placeholder is included,
            // so the first single load removes it.
            std::vector<Scene*> old;
            for (auto& s : scenes)
                if (s.get() != raw && !s->persistent && (s->loaded || s->placeholder)) old.push_back(s.get());
            activeScene = nullptr; // the new scene takes over; none of the old ones in between
            for (Scene* s : old) {
                if (!s->placeholder) Trace::Emit("scene unload " + s->sceneName);
                UnloadNow(s);
            }
        }
        // Must come before SetActiveScene, which refuses a scene that is not loaded.
        raw->loaded = true;
        // An additive load takes over only when nothing is active; an active placeholder counts as
        // something.
        if (op.mode == LoadSceneMode::Single || !activeScene) SetActiveScene(raw);
        for (auto& hook : builtHooks) hook(raw);
        auto behaviours = engine.EndBatch();
        engine.RunStarts(behaviours);
        Trace::Emit("scene loaded " + op.key);
        sceneLoaded.Invoke(raw, op.mode);
        // Completed last, so code awaiting the load finds hooks, starts and sceneLoaded listeners
        // already run.
        op.loadDone.SetResult(raw);
    }
}

// Drops scenes without unload hooks or events, and queued requests without completing their tasks.
// The builder and the module hooks stay installed.
void SceneManager::Reset() {
    scenes.clear();
    pending.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
    auto persistent = std::make_unique<Scene>();
    persistent->sceneName = "DontDestroyOnLoad";
    persistent->persistent = true;
    persistent->loaded = true;
    persistent->sceneHandle = ++nextHandle;
    persistentScene = persistent.get();
    scenes.push_back(std::move(persistent));
    auto untitled = std::make_unique<Scene>();
    // Lets GetActiveScene return a scene before the first load while sceneCount is still 0.
    untitled->placeholder = true;
    untitled->sceneHandle = ++nextHandle;
    activeScene = untitled.get();
    scenes.push_back(std::move(untitled));
}

} // namespace engine
