/*
 * Owns the game objects and drives them frame by frame: Step runs the stages in a fixed order, and
 * creation, activation and destruction send behaviours their lifecycle callbacks. New behaviours
 * join the update list and the pending starts when attached, wake once their object is active, and
 * start in a later Step or through RunStarts. Destroy marks and queues, and the queue is emptied
 * at the end of the frame. Since callbacks can create or destroy objects, lists are walked by
 * index, pointers are rechecked through Ref, and removed entries become null holes that are
 * squeezed out later.
 */
#include "engine/core/Engine.h"

#include "engine/core/Assert.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Game callbacks never take the frame down: a failure is logged and the frame goes on.
template <class F> void Guarded(const Component* c, const char* what, F&& f) {
    RunGuarded([c, what] { return std::string(what) + " of " + (c ? c->name() : std::string("?")); },
               std::forward<F>(f));
}

// Lists parents before their children; DestroyNow walks the result backwards to reach children
// first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i)->gameObject(), out);
}

} // namespace

Engine& Engine::Get() {
    static Engine engine;
    static const bool ready = [] {
        MainThread::BindToCurrentThread();
        SceneManager::Reset();
        return true;
    }();
    (void)ready;
    return engine;
}

void Engine::Reset() {
    Engine& e = Get();
    // While this is set, HierarchyActivityChanged returns at once, so clearing the world sends no
    // enable or disable callbacks through it.
    e.resetting = true;
    Routines::Clear();
    // Zeroed before the clear, so a destructor that calls Objects() does not start compacting the
    // vector being cleared.
    e.worldHoles = 0;
    e.world.clear();
    e.updateList.clear();
    e.updateHoles = 0;
    e.pendingStart.clear();
    e.delayedDestroy.clear();
    e.destroyQueue.clear();
    e.batchDepth = 0;
    e.batchObjects.clear();
    e.batchBehaviours.clear();
    e.inFrame = false;
    e.framesRun = 0;
    e.fixedAccumulator = 0;
    e.resetting = false;
    MainThread::BindToCurrentThread();
    MainThread::Clear();
    Time::Reset();
    Random::InitState(1);
    SceneManager::Reset();
    StaticReset::RunAll();
}

long Engine::TraceFrame() {
    const Engine& e = Get();
    // Outside a frame this is the number of the next one: after frames 0, 1 and 2 it answers 3,
    // and FrameStamp answers 2.
    return e.inFrame ? Time::frameCount : e.framesRun;
}

long Engine::FrameStamp() {
    const Engine& e = Get();
    // RunStartStage needs a stamp below the current frame. Work done between frames is stamped
    // with the frame before, so it can start in the next Step; work done inside frame 3 is stamped
    // 3 and waits for frame 4.
    return e.inFrame ? Time::frameCount : e.framesRun - 1;
}

void Engine::AddStageHook(FrameStage stage, std::function<void()> hook) {
    hooks[static_cast<int>(stage)].push_back(std::move(hook));
}

void Engine::AddPauseHook(std::function<void(bool)> hook) { pauseHooks.push_back(std::move(hook)); }

void Engine::AddQuitHook(std::function<void()> hook) { quitHooks.push_back(std::move(hook)); }

void Engine::RunHooks(FrameStage stage) {
    for (auto& h : hooks[static_cast<int>(stage)]) h();
}

void Engine::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

void Engine::Step(float unscaledDelta) {
    inFrame = true;
    Time::frameCount = static_cast<int>(framesRun);

    // 1. Time.
    Time::unscaledDeltaTime = unscaledDelta;
    // A time scale of 0 stops deltaTime, and with it fixed steps and delayed destruction, while
    // unscaled time runs on.
    Time::deltaTime = unscaledDelta * Time::timeScale;
    Time::unscaledTimeAsDouble += Time::unscaledDeltaTime;
    Time::timeAsDouble += Time::deltaTime;
    // 2. Work posted from other threads.
    MainThread::Drain();
    // 3. Input.
    RunHooks(FrameStage::Input);
    // 4. Pending starts.
    RunStartStage();
    // 5. Fixed steps.
    RunFixedSteps();
    // 6. Update, in creation order.
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        // The size is read again on each pass, because a callback may append behaviours; destroyed
        // ones leave null. A behaviour appended now is passed over until it has started.
        Behaviour* b = updateList[i];
        if (b && b->started && b->enableNotified) Guarded(b, "Update", [b] { b->Update(); });
    }
    // 7. Routines.
    Routines::ResumeRoutines();
    // 8. Tweens and delayed calls.
    RunHooks(FrameStage::Tweens);
    // 9. Finished asynchronous loads.
    SceneManager::CompletePending();
    RunHooks(FrameStage::AsyncLoads);
    // 10. LateUpdate.
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        Behaviour* b = updateList[i];
        if (b && b->started && b->enableNotified) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
    }
    // 11. Render.
    RunHooks(FrameStage::Render);
    // 12. End of frame: end-of-frame waits, then the destroy queue.
    Routines::ResumeEndOfFrame();
    if (!delayedDestroy.empty()) {
        std::vector<Ref<Object>> due;
        // Due times are on the scaled clock. Destroy merely queues the due objects, and
        // ProcessDestroyQueue below frees them in the same frame.
        std::erase_if(delayedDestroy, [&due](const PendingDestroy& d) {
            if (Time::timeAsDouble < d.at) return false;
            due.push_back(d.object);
            return true;
        });
        for (auto& ref : due)
            if (ref) Destroy(ref.get());
    }
    ProcessDestroyQueue();
    RunHooks(FrameStage::EndOfFrame);
    CompactUpdateList();
    CompactWorld();

    inFrame = false;
    ++framesRun;
}

void Engine::RunStartStage() {
    if (pendingStart.empty()) return;
    std::vector<Ref<Behaviour>> batch;
    // Swapped out so that a Start which attaches behaviours appends to a fresh list, not to the
    // one being walked.
    batch.swap(pendingStart);
    std::vector<Ref<Behaviour>> keep;
    for (auto& ref : batch) {
        Behaviour* b = ref.get();
        if (!b || b->started) continue;
        if (b->enableNotified && b->createdFrame < Time::frameCount) {
            b->started = true;
            Guarded(b, "Start", [b] { b->Start(); });
        } else {
            // Disabled, inactive or newly made behaviours stay queued until a later frame finds
            // them ready.
            keep.push_back(ref);
        }
    }
    // Behaviours made during this stage were appended to pendingStart meanwhile.
    keep.insert(keep.end(), pendingStart.begin(), pendingStart.end());
    pendingStart.swap(keep);
}

void Engine::RunStarts(const std::vector<Behaviour*>& behaviours) {
    // Unlike the start stage, this ignores the creation frame. Entries left in pendingStart are
    // dropped there later because started is set.
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& ref : refs) {
        Behaviour* b = ref.get();
        if (!b || b->started || !b->enableNotified) continue;
        b->started = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
}

void Engine::RunFixedSteps() {
    // The clamp limits how much catching up one long frame causes. With a step of 0.02, a
    // deltaTime of 0.05 runs two steps and carries 0.01 over.
    fixedAccumulator += std::min(Time::deltaTime, Time::maximumDeltaTime);
    const double step = Time::fixedDeltaTime;
    if (step <= 0) return;
    // The small tolerance lets a remainder that rounding left just short of a full step still
    // count as one.
    while (fixedAccumulator + 1e-7 >= step) {
        fixedAccumulator -= step;
        Time::fixedTimeAsDouble += step;
        Time::inFixedTimeStep = true;
        for (std::size_t i = 0; i < updateList.size(); ++i) {
            Behaviour* b = updateList[i];
            if (b && b->started && b->enableNotified) Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); });
        }
        RunHooks(FrameStage::FixedStep);
        Time::inFixedTimeStep = false;
    }
}

GameObject* Engine::CreateObject(std::string name, Scene* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->objectName = std::move(name);
    raw->ownScene = scene;
    raw->worldIndex = world.size();
    world.push_back(std::move(go));
    if (batchDepth > 0) batchObjects.push_back(raw);
    raw->AddComponent<Transform>();
    return raw;
}

void Engine::Attached(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    c->behaviour = b;
    b->createdFrame = FrameStamp();
    b->updateSlot = static_cast<int>(updateList.size());
    updateList.push_back(b);
    pendingStart.push_back(b);
    // In a batch Awake is put off until EndBatch, when the rest of the batch exists.
    if (batchDepth > 0) {
        batchBehaviours.push_back(b);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) Awaken(b);
}

void Engine::Awaken(Behaviour* b) {
    Ref<Behaviour> ref(b);
    // Marked before the call, so an activation change made by Awake does not wake it a second
    // time.
    b->awoken = true;
    Guarded(b, "Awake", [b] { b->Awake(); });
    // Awake may have destroyed the behaviour, so ref is tested before b is touched.
    if (!ref || b->IsDestroying()) return;
    // Awake may also have toggled the behaviour, in which case OnEnable was already sent and
    // enableNotified stops a second one.
    if (b->isEnabled && !b->enableNotified && b->gameObject()->activeInHierarchy()) {
        b->enableNotified = true;
        Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

void Engine::BeginBatch() { ++batchDepth; }

std::vector<Behaviour*> Engine::EndBatch() {
    // Only the outermost end does the work; inner ones, and an end without a begin, return an
    // empty list.
    if (batchDepth == 0 || --batchDepth > 0) return {};
    // Taken into locals first, since the handlers below may open and close a batch of their own.
    auto objects = std::move(batchObjects);
    auto behaviours = std::move(batchBehaviours);
    batchObjects.clear();
    batchBehaviours.clear();
    for (auto& ref : objects) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        // A creation handler may destroy its own object at once: test the reference before each step.
        for (std::size_t i = 0; ref && i < go->components.size(); ++i) {
            auto* b = go->components[i]->behaviour;
            if (b && !b->awoken && go->activeInHierarchy()) Awaken(b);
        }
    }
    // Components added in the batch to objects made before it.
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        if (b && !b->awoken && b->gameObject()->activeInHierarchy()) Awaken(b);
    }
    std::vector<Behaviour*> out;
    for (auto& ref : behaviours)
        if (ref) out.push_back(ref.get());
    return out;
}

void Engine::BehaviourEnabledChanged(Behaviour* b) {
    // Before Awake nothing is sent; Awaken reads isEnabled when the time comes.
    if (!b->gameObject() || !b->awoken) return;
    if (b->isEnabled) {
        if (!b->enableNotified && b->gameObject()->activeInHierarchy()) {
            b->enableNotified = true;
            Guarded(b, "OnEnable", [b] { b->OnEnable(); });
        }
    } else if (b->enableNotified) {
        b->enableNotified = false;
        Guarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

void Engine::HierarchyActivityChanged(GameObject* go, bool wasActive) {
    if (resetting) return;
    bool now = go->activeInHierarchy();
    if (wasActive && !now) DeactivateTree(go);
    if (!wasActive && now) ActivateTree(go);
}

void Engine::ActivateTree(GameObject* go) {
    Ref<GameObject> ref(go);
    for (std::size_t i = 0; i < go->components.size(); ++i) {
        auto* b = go->components[i]->behaviour;
        if (!b) continue;
        if (!b->awoken) {
            if (batchDepth == 0) Awaken(b);
        } else if (b->isEnabled && !b->enableNotified) {
            b->enableNotified = true;
            Guarded(b, "OnEnable", [b] { b->OnEnable(); });
        }
        if (!ref || !go->activeInHierarchy()) return; // a callback switched it off again
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // A child switched off itself stays inactive whatever its parent does, so its branch is
        // skipped.
        if (child->active) ActivateTree(child);
    }
}

void Engine::DeactivateTree(GameObject* go) {
    for (std::size_t i = 0; i < go->components.size(); ++i) {
        auto* b = go->components[i]->behaviour;
        if (!b) continue;
        // Stopped even for disabled behaviours, since StartRoutine asks only whether the object is
        // active.
        Routines::StopAll(b);
        if (b->enableNotified) {
            b->enableNotified = false;
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->active) DeactivateTree(child);
    }
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayedDestroy.push_back({Ref<Object>(object), Time::timeAsDouble + delay});
        return;
    }
    if (object->destroying) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The whole subtree is marked but only its root is queued, so destroying a child
        // afterwards returns at the check above; DestroyNow handles the children with the root.
        MarkDestroying(go);
    } else if (dynamic_cast<Transform*>(object)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object");
        return;
    } else {
        object->destroying = true;
    }
    destroyQueue.push_back(object);
}

void Engine::MarkDestroying(GameObject* go) {
    go->destroying = true;
    for (auto& c : go->components) c->destroying = true;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) MarkDestroying(t->GetChild(i)->gameObject());
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    // The destroying mark is not checked: an object already queued goes at once, and its queue
    // entry then reads as null and is skipped.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        DestroyComponentNow(c);
    }
}

void Engine::ProcessDestroyQueue() {
    // OnDestroy handlers may destroy more; keep going until the queue is empty.
    while (!destroyQueue.empty()) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Engine::DestroyNow(GameObject* go) {
    Ref<GameObject> ref(go);
    // Sends OnDisable across the tree before the first OnDestroy below.
    if (go->activeInHierarchy()) DeactivateTree(go);
    if (!ref) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // For A with children B and C the list is A, B, C, so handlers run C, B, A.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        g->destroying = true;
        for (std::size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            c->destroying = true;
            if (Behaviour* b = c->behaviour) {
                Routines::StopAll(b);
                if (b->awoken) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
                RemoveFromUpdateList(b);
            }
        }
    }
    if (!ref) return;
    // Unlinked before freeing, so the parent keeps no pointer to a freed transform.
    if (Transform* p = go->transform()->parent()) std::erase(p->children, go->transform());
    go->transform()->parentTransform = nullptr;
    // Each object knows its place in the world: take the doomed out, leaving holes, and free them in
    // creation order.
    std::vector<GameObject*>& doomed = subtree;
    // Rebuilt from the references, as OnDestroy handlers may have freed some of the collected
    // pointers.
    doomed.clear();
    for (auto& r : refs)
        if (r) doomed.push_back(r.get());
    std::sort(doomed.begin(), doomed.end(),
              [](const GameObject* a, const GameObject* b) { return a->worldIndex < b->worldIndex; });
    // Ownership moves here, so a destructor that calls Objects() can compact the world without
    // disturbing the loop that frees these.
    std::vector<std::unique_ptr<GameObject>> dying;
    dying.reserve(doomed.size());
    for (GameObject* g : doomed) {
        ENGINE_ASSERT(g->worldIndex < world.size() && world[g->worldIndex].get() == g,
                      "an object is not where the world list says it is");
        // Repeats the assertion's test for builds where assertions are off, and skips the object
        // on a mismatch.
        if (g->worldIndex >= world.size() || world[g->worldIndex].get() != g) continue;
        dying.push_back(std::move(world[g->worldIndex]));
        ++worldHoles;
    }
    for (auto& g : dying) g.reset(); // in order; a destructor may read the world (holes are squeezed out)
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    Ref<Component> ref(c);
    c->destroying = true;
    if (Behaviour* b = c->behaviour) {
        Routines::StopAll(b);
        if (b->enableNotified) {
            b->enableNotified = false;
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->awoken && ref) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        RemoveFromUpdateList(b);
    }
    if (!ref || !go) return;
    // The object owns its components, so this erase frees c.
    std::erase_if(go->components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::RemoveFromUpdateList(Behaviour* b) {
    if (b->updateSlot < 0) return;
    const auto slot = static_cast<std::size_t>(b->updateSlot);
    ENGINE_ASSERT(slot < updateList.size() && updateList[slot] == b, "a behaviour's update slot is stale");
    if (slot < updateList.size() && updateList[slot] == b) {
        // A null instead of an erase keeps the other slots valid and does not shift entries under
        // a loop in progress.
        updateList[slot] = nullptr;
        ++updateHoles;
    }
    b->updateSlot = -1;
}

void Engine::CompactUpdateList() {
    // Waits until at least half the entries are holes: with 100 slots, 49 holes stay and 50
    // trigger the sweep. Slots must then be renumbered, because RemoveFromUpdateList finds entries
    // by them.
    if (updateHoles == 0 || updateHoles * 2 < updateList.size()) return;
    [[maybe_unused]] const std::size_t removed = std::erase(updateList, nullptr);
    ENGINE_ASSERT(removed == updateHoles, "the update list's hole count is off");
    for (std::size_t i = 0; i < updateList.size(); ++i) updateList[i]->updateSlot = static_cast<int>(i);
    updateHoles = 0;
}

const std::vector<std::unique_ptr<GameObject>>& Engine::Objects() const {
    CompactWorld();
    return world;
}

void Engine::CompactWorld() const {
    if (worldHoles == 0) return;
    [[maybe_unused]] const std::size_t removed = std::erase(world, nullptr);
    ENGINE_ASSERT(removed == worldHoles, "the world's hole count is off");
    for (std::size_t i = 0; i < world.size(); ++i) world[i]->worldIndex = i;
    worldHoles = 0;
}

void Engine::DontDestroyOnLoad(Object* object) {
    // A null object fails both casts and ends at the return below. For a child, it is the root's
    // scene that changes.
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    go->transform()->root()->gameObject()->ownScene = SceneManager::PersistentScene();
}

template <class F> void Engine::ForEachBehaviour(F f) {
    // Reaches woken behaviours even when disabled or inactive, and the index loop tolerates
    // handlers that add or destroy some.
    for (std::size_t i = 0; i < updateList.size(); ++i)
        if (Behaviour* b = updateList[i]; b && b->awoken) f(b);
}

void Engine::ApplicationPause(bool paused) {
    ForEachBehaviour([paused](Behaviour* b) { Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); }); });
    for (auto& h : pauseHooks) h(paused);
}

void Engine::ApplicationQuit() {
    ForEachBehaviour([](Behaviour* b) { Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
    for (auto& h : quitHooks) h();
}

} // namespace engine
