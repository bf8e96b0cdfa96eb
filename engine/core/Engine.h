#pragma once
// The world and its frame loop.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Stages of the frame where other engine modules hook in, in frame order.
enum class FrameStage { Input, FixedStep, Tweens, AsyncLoads, Render, EndOfFrame, Count };

class Engine {
public:
    static Engine& Get();
    // Drops every object without callbacks, clears scenes, routines, queues and time, and runs every
    // static reset (tests call this between cases).
    static void Reset();

    // Runs one frame; `unscaledDelta` is the real or stepped frame time in seconds.
    void Step(float unscaledDelta);
    // Runs `frames` frames of `delta` each.
    void StepFrames(int frames, float delta = 1.0f / 60.0f);
    bool InFrame() const { return inFrame; }
    // The frame that events belong to: the current one, or between frames the next one.
    static long TraceFrame();
    // The latest frame begun (-1 before the first); routines and starts compare against it.
    static long FrameStamp();

    // Hooks of other modules; hooks survive Reset (modules register them once).
    void AddStageHook(FrameStage stage, std::function<void()> hook);

    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    GameObject* CreateObject(std::string name, Scene* scene);
    // Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const;

    // Batches object construction (content loads, instantiation): creation handlers wait until
    // EndBatch, which runs them (with OnEnable) for every object of the batch in creation order and
    // returns the behaviours made in the batch.
    void BeginBatch();
    std::vector<Behaviour*> EndBatch();
    // Runs Start now for those of `behaviours` that are active and enabled (scene loads).
    void RunStarts(const std::vector<Behaviour*>& behaviours);

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    // Module hooks for pause and quit (prefs save there); they survive Reset.
    void AddPauseHook(std::function<void(bool)> hook);
    void AddQuitHook(std::function<void()> hook);

    // Engine internals used by GameObject, Transform and Behaviour.
    void HierarchyActivityChanged(GameObject* root, bool wasActive);
    void Attached(Component* c);
    void BehaviourEnabledChanged(Behaviour* b);

private:
    Engine() = default;
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void Awaken(Behaviour* b);
    void MarkDestroying(GameObject* go);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunHooks(FrameStage stage);
    void RunStartStage();
    void RunFixedSteps();
    void CompactUpdateList();
    void CompactWorld() const;
    void RemoveFromUpdateList(Behaviour* b);
    template <class F> void ForEachBehaviour(F f);

    // Creation order. A destroyed object leaves a null behind, squeezed out before anyone reads the list,
    // so destroying many objects costs one pass over the world, not one per object.
    mutable std::vector<std::unique_ptr<GameObject>> world;
    mutable std::size_t worldHoles = 0;
    std::vector<Behaviour*> updateList; // creation order; null where destroyed
    std::size_t updateHoles = 0;
    std::vector<Ref<Behaviour>> pendingStart;
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingDestroy> delayedDestroy;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<std::function<void()>> hooks[static_cast<int>(FrameStage::Count)];
    std::vector<std::function<void(bool)>> pauseHooks;
    std::vector<std::function<void()>> quitHooks;
    bool resetting = false;
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batchObjects;
    std::vector<Ref<Behaviour>> batchBehaviours;
    bool inFrame = false;
    long framesRun = 0;
    double fixedAccumulator = 0;
};

// Free helpers in the style game code expects.
inline void Destroy(Object* object, float delay = 0) { Engine::Get().Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Engine::Get().DestroyImmediate(object); }
inline void DontDestroyOnLoad(Object* object) { Engine::Get().DontDestroyOnLoad(object); }

} // namespace engine
