/*
 * Loads assets, scenes and template copies by key in two layers. KeyedAssets starts the loads,
 * counts references per key and hands out handles whose copies share one state; template and
 * instantiation work is queued and run at the load stage of a later frame. AddressableService sits
 * above it and keeps handles in Tables(): concurrent asset loads of one key share a task, and
 * finished ones stay cached until released or cleaned up. Its coroutines look entries up again
 * after a wait, because other calls may have changed them meanwhile.
 */
#include "game/foundation/AddressableService.h"

#include <fmt/format.h>
#include <functional>
#include <vector>

// ---- keyed asset system

namespace keyed_detail {

// Shared by the copies of an AssetHandle, so releasing one copy invalidates the others. Load
// callbacks hold it weakly: once no handle is left, a finishing load finds nothing to fill in.
struct AssetHandleState {
    std::string key;
    bool valid = true;
    std::uint64_t era = 0; // the reset it belongs to
    TaskSource<Object*> source;
    Ref<Object> result;
};

struct SceneHandleState {
    std::string key;
    bool valid = true;
    bool done = false;
    std::uint64_t era = 0;
    SceneInstance instance;
    // Holds the load task for as long as this state lives, since WhenDone keeps no owning
    // reference to it.
    Task<Scene*> load;
    TaskSource<SceneInstance> source;
};

} // namespace keyed_detail

namespace {

using keyed_detail::AssetHandleState;
using keyed_detail::SceneHandleState;

struct PendingStep {
    long stamp = 0;
    std::function<void()> run;
};

// references counts unreleased handles per key and loses a key at zero, while loadsStarted only
// grows until Clear. era starts at 1, so a handle state that was never counted, with era 0,
// matches no reset.
struct KeyedState {
    std::vector<PendingStep> pending;
    std::map<std::string, int> references;
    std::map<std::string, int> loadsStarted;
    std::map<int, Ref<GameObject>> instances;
    std::uint64_t era = 1;
};

KeyedState& Keyed() {
    static KeyedState state;
    return state;
}

StaticReset resetKeyed([] { KeyedAssets::Clear(); });

// Runs `step` at the load stage of a later frame.
void Defer(std::function<void()> step) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true; // stage hooks outlive engine resets
        Engine::Get().AddStageHook(FrameStage::AsyncLoads, [] { KeyedAssets::CompletePending(); });
    }
    Keyed().pending.push_back({Engine::FrameStamp(), std::move(step)});
}

// Calls `done(task)` once `task` completes, without keeping the task alive meanwhile.
template <class T, class F> void WhenDone(const Task<T>& task, F done) {
    // The callback is handed to the task, so capturing the task itself would make the two own each
    // other.
    std::weak_ptr<typename Task<T>::State> weak = task.SharedState();
    task.OnCompleted([weak, done = std::move(done)]() mutable {
        if (auto s = weak.lock()) done(Task<T>(s));
    });
}

void AddReference(const std::string& key, std::uint64_t& era) {
    era = Keyed().era;
    ++Keyed().references[key];
}

void DropReference(const std::string& key, std::uint64_t era) {
    KeyedState& k = Keyed();
    // A handle from before a Clear must not lower the new counts. Loaded in era 1 and released in
    // era 2, it returns here, and a fresh load of the same key keeps its count of 1.
    if (era != k.era) return;
    auto it = k.references.find(key);
    if (it != k.references.end() && --it->second <= 0) k.references.erase(it);
}

} // namespace

SceneInstance::SceneInstance(Scene* scene, std::string key)
    : raw(scene), handle(scene ? scene->handle() : 0), sceneKey(std::move(key)) {}

Scene* SceneInstance::scene() const {
    if (!raw) return nullptr;
    for (int i = 0, n = SceneManager::sceneCount(); i < n; ++i) {
        Scene* s = SceneManager::GetSceneAt(i);
        // raw may point to a scene that is gone, so it is compared with the loaded scenes before
        // it is followed. The handle check tells apart a newer scene that got the same address.
        if (s == raw && s->handle() == handle) return s;
    }
    return nullptr;
}

bool AssetHandle::IsValid() const { return state && state->valid; }
bool AssetHandle::IsDone() const { return state && state->source.IsDone(); }
Object* AssetHandle::Result() const { return IsValid() ? state->result.get() : nullptr; }
const std::string& AssetHandle::key() const {
    static const std::string none;
    return state ? state->key : none;
}
Task<Object*> AssetHandle::Completion() const {
    return state ? state->source.GetTask() : Task<Object*>::FromError("empty asset handle");
}
void AssetHandle::Release() {
    // A second Release, through this or another copy, stops here, so one load lowers the count
    // once.
    if (!IsValid()) return;
    state->valid = false;
    state->result = nullptr;
    DropReference(state->key, state->era);
}

bool SceneHandle::IsValid() const { return state && state->valid; }
bool SceneHandle::IsDone() const { return state && state->done; }
SceneInstance SceneHandle::Result() const { return IsValid() ? state->instance : SceneInstance(); }
const std::string& SceneHandle::key() const {
    static const std::string none;
    return state ? state->key : none;
}
Task<SceneInstance> SceneHandle::Completion() const {
    return state ? state->source.GetTask() : Task<SceneInstance>::FromError("empty scene handle");
}
void SceneHandle::Release() {
    if (!IsValid()) return;
    state->valid = false;
    DropReference(state->key, state->era);
}

AssetHandle KeyedAssets::LoadAssetAsync(const std::string& key) {
    auto state = std::make_shared<AssetHandleState>();
    state->key = key;
    // Counted before the catalogue check, so a handle that fails still holds a reference until it
    // is released.
    AddReference(key, state->era);
    ++Keyed().loadsStarted[key];
    Trace::Emit("asset load " + key);

    const CatalogEntry* entry = Catalog::Find(key);
    if (!entry || entry->kind == ContentKind::Scene) {
        state->source.SetError(entry ? fmt::format("\"{}\" is a scene, not an asset", key)
                                     : fmt::format("no asset \"{}\" in the catalogue", key));
        return AssetHandle(state);
    }
    std::weak_ptr<AssetHandleState> weak = state;
    if (entry->kind == ContentKind::Template) {
        Defer([weak] {
            auto s = weak.lock();
            if (!s) return;
            GameObject* prototype = Templates::Prototype(s->key);
            if (!prototype) return s->source.SetError(fmt::format("template \"{}\" failed to load", s->key));
            s->result = prototype;
            s->source.SetResult(static_cast<Object*>(prototype));
        });
    } else {
        WhenDone(Assets::LoadAsync<DataAsset>(key), [weak](Task<DataAsset*> done) {
            auto s = weak.lock();
            if (!s) return;
            DataAsset* asset = done.Result();
            if (!asset) return s->source.SetError(fmt::format("asset \"{}\" failed to load", s->key));
            s->result = asset;
            s->source.SetResult(static_cast<Object*>(asset));
        });
    }
    return AssetHandle(state);
}

SceneHandle KeyedAssets::LoadSceneAsync(const std::string& key, LoadSceneMode mode) {
    auto state = std::make_shared<SceneHandleState>();
    state->key = key;
    AddReference(key, state->era);
    ++Keyed().loadsStarted[key];
    state->load = SceneManager::LoadSceneAsync(key, mode);
    std::weak_ptr<SceneHandleState> weak = state;
    WhenDone(state->load, [weak](Task<Scene*> done) {
        auto s = weak.lock();
        if (!s) return;
        // Set for failures too. UnloadSceneAsync relies on this: after a failed load it goes on,
        // finds no scene and finishes without waiting again.
        s->done = true;
        if (done.IsFaulted()) return s->source.SetException(done.Error());
        s->instance = SceneInstance(done.Result(), s->key);
        s->source.SetResult(s->instance);
    });
    return SceneHandle(state);
}

Task<void> KeyedAssets::UnloadSceneAsync(SceneHandle handle, bool releaseHandle) {
    if (!handle.IsValid()) return Task<void>::Completed();
    if (!handle.IsDone()) {
        // Still loading: unload once it is there.
        TaskSource<void> source;
        WhenDone(handle.Completion(), [source, handle, releaseHandle](Task<SceneInstance>) mutable {
            // The second call finds IsDone true and does not wait again. A failed load is not
            // reported here, since there is then no scene to unload.
            WhenDone(UnloadSceneAsync(handle, releaseHandle), [source](Task<void> done) mutable {
                if (done.IsFaulted())
                    source.SetException(done.Error());
                else
                    source.SetResult();
            });
        });
        return source.GetTask();
    }
    Scene* scene = handle.Result().scene();
    // The scene may have been unloaded by other means; that counts as success, and the reference
    // is still given back on request.
    if (!scene) {
        if (releaseHandle) handle.Release();
        return Task<void>::Completed();
    }
    TaskSource<void> source;
    WhenDone(SceneManager::UnloadSceneAsync(scene), [source, handle, releaseHandle](Task<void> done) mutable {
        if (releaseHandle) handle.Release();
        if (done.IsFaulted())
            source.SetException(done.Error());
        else
            source.SetResult();
    });
    return source.GetTask();
}

Task<GameObject*> KeyedAssets::InstantiateAsync(const std::string& key, Transform* parent) {
    ++Keyed().loadsStarted[key];
    const CatalogEntry* entry = Catalog::Find(key);
    if (!entry || entry->kind != ContentKind::Template)
        return Task<GameObject*>::FromError(fmt::format("no template \"{}\" in the catalogue", key));
    TaskSource<GameObject*> source;
    Ref<Transform> under = parent;
    // Remembers whether a parent was asked for. When the step runs, an empty `under` could mean
    // either none or a destroyed one, and the latter must fail instead of making a copy without a
    // parent.
    const bool hasParent = parent != nullptr;
    Defer([source, key, under, hasParent]() mutable {
        if (hasParent && !under) return source.SetError(fmt::format("parent of \"{}\" was destroyed", key));
        if (!Templates::Prototype(key)) return source.SetError(fmt::format("template \"{}\" failed to load", key));
        GameObject* copy = engine::Instantiate(key, under.get());
        if (!copy) return source.SetError(fmt::format("template \"{}\" failed to instantiate", key));
        auto& tracked = Keyed().instances;
        // Copies destroyed without ReleaseInstance leave empty Refs behind; clearing them on each
        // instantiation keeps the table from filling up with them.
        std::erase_if(tracked, [](const auto& entry) { return !entry.second; });
        tracked[copy->GetInstanceID()] = copy;
        source.SetResult(copy);
    });
    return source.GetTask();
}

bool KeyedAssets::IsTrackedInstance(const GameObject* instance) {
    if (!instance) return false;
    auto& tracked = Keyed().instances;
    auto it = tracked.find(instance->GetInstanceID());
    // The id alone is not enough: the stored Ref must still lead to this very object.
    return it != tracked.end() && it->second.get() == instance;
}

bool KeyedAssets::ReleaseInstance(GameObject* instance) {
    if (!IsTrackedInstance(instance)) return false;
    Keyed().instances.erase(instance->GetInstanceID());
    Destroy(instance);
    return true;
}

Task<void> KeyedAssets::UnloadUnusedAssets() {
    TaskSource<void> source;
    // Frees nothing itself; the task completes at a later frame's load stage, which gives callers
    // a point to wait for.
    Defer([source]() mutable { source.SetResult(); });
    return source.GetTask();
}

int KeyedAssets::ReferenceCount(const std::string& key) {
    auto it = Keyed().references.find(key);
    return it == Keyed().references.end() ? 0 : it->second;
}

int KeyedAssets::LoadsStarted(const std::string& key) {
    auto it = Keyed().loadsStarted.find(key);
    return it == Keyed().loadsStarted.end() ? 0 : it->second;
}

void KeyedAssets::CompletePending() {
    KeyedState& k = Keyed();
    if (k.pending.empty()) return;
    const long now = Engine::FrameStamp();
    // Steps asked for during this stage wait for a later frame.
    std::vector<PendingStep> ready, later;
    // A step stamped 41 runs in frame 42, while one stamped 42 stays queued.
    for (PendingStep& p : k.pending) (p.stamp < now ? ready : later).push_back(std::move(p));
    // Put in place before the ready steps run, because a step may call Defer and add to pending
    // while the loop is going.
    k.pending = std::move(later);
    for (PendingStep& p : ready)
        RunGuarded("[KeyedAssets] a pending step", p.run);
}

void KeyedAssets::Clear() {
    KeyedState& k = Keyed();
    k.pending.clear();
    k.references.clear();
    k.loadsStarted.clear();
    k.instances.clear();
    // Marks handles from before the reset as outdated; their later Release leaves the new counts
    // alone.
    ++k.era;
}

// ---- the loading service

AddressableService::State& AddressableService::Tables() {
    static State state;
    static StaticReset reset([] { state = State(); });
    return state;
}

bool AddressableService::RefKeyValid(const std::string& key) { return !key.empty() && Catalog::Has(key); }

void AddressableService::LogWrongType(const std::string& key, const char* wanted) {
    Log::Warning(fmt::format("[AddressableService] \"{}\" has no {}", key, wanted));
}

// The key is taken by value because the coroutine uses it after its wait, when the caller's string
// may be gone. mode matters for a new load and is ignored when a cached handle answers.
Task<SceneInstance> AddressableService::LoadScene(std::string sceneKey, LoadSceneMode mode) {
    auto& scenes = Tables().scenes;
    // A valid handle answers at once, even when its scene was unloaded since (or is still loading).
    if (auto it = scenes.find(sceneKey); it != scenes.end() && it->second.IsValid())
        co_return it->second.Result();
    SceneHandle handle = KeyedAssets::LoadSceneAsync(sceneKey, mode);
    scenes[sceneKey] = handle;
    std::exception_ptr error;
    SceneInstance loaded;
    try {
        loaded = co_await handle.Completion();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // A failed load is not kept: the next request tries again.
        auto& now = Tables().scenes;
        // The entry may belong to a newer load by now, so it is removed only if it still holds
        // this handle's state.
        if (auto it = now.find(sceneKey); it != now.end() && it->second.State() == handle.State()) now.erase(it);
        handle.Release();
        std::rethrow_exception(error);
    }
    co_return loaded;
}

Task<SceneInstance> AddressableService::LoadScene(const AssetRef<Scene>& assetRef, LoadSceneMode mode) {
    if (!RefKeyValid(assetRef.key())) {
        Log::Error(kSceneRefError);
        return Task<SceneInstance>::FromResult(SceneInstance());
    }
    return LoadScene(assetRef.key(), mode);
}

Task<void> AddressableService::UnloadScene(std::string sceneKey) {
    auto& scenes = Tables().scenes;
    auto it = scenes.find(sceneKey);
    if (it == scenes.end()) co_return;
    SceneHandle handle = it->second;
    std::exception_ptr error;
    if (handle.IsValid()) {
        try {
            co_await KeyedAssets::UnloadSceneAsync(handle, true);
        } catch (...) {
            error = std::current_exception();
        }
    }
    auto& now = Tables().scenes;
    // The entry goes even when the unload failed, so a later LoadScene starts anew; the error is
    // rethrown after that.
    if (auto at = now.find(sceneKey); at != now.end() && at->second.State() == handle.State()) now.erase(at);
    if (error) std::rethrow_exception(error);
}

Task<void> AddressableService::UnloadScene(const AssetRef<Scene>& assetRef) {
    if (!RefKeyValid(assetRef.key())) return Task<void>::Completed();
    return UnloadScene(assetRef.key());
}

// Looks at loads in flight, not at cached assets. Two callers asking for one key during a load get
// the same task, so the asset is loaded and counted once.
Task<Object*> AddressableService::SharedLoad(const std::string& key) {
    State& s = Tables();
    if (auto it = s.loading.find(key); it != s.loading.end()) return it->second.task;
    const std::uint64_t id = ++s.nextLoad;
    Task<Object*> task = LoadProcess(key, id);
    // A load that ended at once has already left nothing behind.
    if (!task.IsDone()) s.loading[key] = InFlight{task, id};
    return task;
}

Task<Object*> AddressableService::LoadProcess(std::string key, std::uint64_t id) {
    AssetHandle handle = KeyedAssets::LoadAssetAsync(key);
    std::exception_ptr error;
    Object* result = nullptr;
    try {
        result = co_await handle.Completion();
    } catch (...) {
        error = std::current_exception();
    }
    State& s = Tables();
    // The id protects an entry made after CleanupMemory emptied the table: when load 1 ends while
    // load 2 for the same key is listed, entry 2 stays.
    if (auto it = s.loading.find(key); it != s.loading.end() && it->second.id == id) s.loading.erase(it);
    if (error || !result) {
        // Failures and empty results are not cached.
        handle.Release();
        if (error) std::rethrow_exception(error);
        co_return nullptr;
    }
    // Loads 1 and 2 from before and after a cleanup can both finish. The first to end is cached;
    // the other drops its own handle and returns the cached object, so one reference remains.
    if (auto it = s.assets.find(key); it != s.assets.end() && it->second.IsValid()) {
        handle.Release(); // a load started after a cleanup got here first
        co_return it->second.Result();
    }
    s.assets[key] = handle;
    co_return result;
}

void AddressableService::ReleaseAsset(const std::string& assetKey) {
    auto& assets = Tables().assets;
    auto it = assets.find(assetKey);
    if (it == assets.end()) return;
    it->second.Release();
    assets.erase(it);
}

Task<GameObject*> AddressableService::Instantiate(std::string assetKey, Transform* parent) {
    return KeyedAssets::InstantiateAsync(assetKey, parent);
}

Task<GameObject*> AddressableService::Instantiate(const AssetRef<GameObject>& assetRef, Transform* parent) {
    if (!RefKeyValid(assetRef.key())) {
        Log::Error(kAssetRefError);
        return Task<GameObject*>::FromResult(static_cast<GameObject*>(nullptr));
    }
    return Instantiate(assetRef.key(), parent);
}

void AddressableService::ReleaseInstance(GameObject* instance) {
    if (!instance || instance->IsDestroying()) return;
    if (!KeyedAssets::ReleaseInstance(instance))
        Log::Warning("[AddressableService] " + instance->name() + " was not made by Instantiate; left alone");
}

Task<void> AddressableService::CleanupMemory() {
    // Lets go of cached assets only; scene handles stay in their table.
    State& s = Tables();
    for (auto& [key, handle] : s.assets) handle.Release();
    s.assets.clear();
    s.loading.clear(); // a load still in flight caches its handle when it ends
    co_await KeyedAssets::UnloadUnusedAssets();
    // Nothing is garbage collected here: released handles free what they held.
}
