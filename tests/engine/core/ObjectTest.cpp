/*
 * Checks the life of engine objects from the slot they occupy to the references that go null when
 * they die. Slot tests use bare objects and set a slot's generation by hand. The bulk tests build
 * object trees, destroy them directly or by unloading a scene, then compare the live slot count
 * with a baseline taken beforehand. Frames have to be run between the steps, since deferred
 * destruction and scene operations finish there. A last test covers the assertion macro.
 */
#include "EngineFixture.h"
#include "engine/core/Assert.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Plain : Object {};

class Ticker : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void Update() override {
        if (log) log->push_back(gameObject()->name());
    }
};

class ObjectTest : public EngineTest {};

TEST_F(ObjectTest, SlotWhoseGenerationCountIsSpentIsRetired) {
    // The largest 32-bit value; one more increment would wrap to 0, which the test also rules out
    // as a generation.
    constexpr std::uint32_t kLast = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* name;
        std::uint32_t aged;   // the free slot's last generation
        bool reusedOnce;      // whether one more object may still take it
    };
    const Case cases[] = {{"one generation left", kLast - 1, true}, {"none left", kLast, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::make_unique<Plain>();
        const std::uint32_t index = first->SlotIndex();
        Ref<Plain> stale(first.get());
        first.reset();
        // The slot has to be free before its generation is set, so this follows the reset. With
        // kLast - 1 the next object gets kLast in the same slot; with kLast it must go to another
        // slot.
        detail::ObjectSlots::SetFreeSlotGeneration(index, c.aged);

        auto next = std::make_unique<Plain>();
        EXPECT_NE(next->SlotGeneration(), 0u);
        EXPECT_EQ(next->SlotIndex() == index, c.reusedOnce);
        if (c.reusedOnce) {
            EXPECT_EQ(next->SlotGeneration(), kLast);
        }
        EXPECT_EQ(Ref<Plain>(next.get()).get(), next.get());
        // The reference still carries the first object's generation, so a new object in the same
        // slot must not bring it back to life.
        EXPECT_FALSE(stale);
        next.reset();

        // Whatever happened above, the slot is spent now: no later object lands in it.
        std::vector<std::unique_ptr<Plain>> later;
        for (int i = 0; i < 8; ++i) {
            // All eight stay alive together, so each needs its own slot and a spent one would be
            // noticed if it were still on offer.
            later.push_back(std::make_unique<Plain>());
            EXPECT_NE(later.back()->SlotIndex(), index);
        }
    }
}

TEST_F(ObjectTest, InstanceIdsGrowWithCreation) {
    Plain a, b;
    EXPECT_LT(a.GetInstanceID(), b.GetInstanceID());
}

// Destroying many objects with children, by every path, leaves no slot behind and keeps the survivors'
// creation order in the world list and for Update.
TEST_F(ObjectTest, DestroyingManyObjectsLeavesNoSlotAndNullsEveryReference) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> destroy;
        bool needsFrame;
    };
    const Case cases[] = {
        {"Destroy, then the frame ends", [](GameObject* go) { Destroy(go); }, true},
        {"DestroyImmediate", [](GameObject* go) { DestroyImmediate(go); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's survivors before the baseline is counted.
        Engine::Reset();
        const std::size_t slotsBefore = detail::ObjectSlots::LiveCount();
        std::vector<std::string> updates;
        std::vector<GameObject*> doomed;
        std::vector<Ref<Object>> refs;
        std::vector<std::string> survivors;
        for (int i = 0; i < 1000; ++i) {
            GameObject* root = GameObject::Create("doomed" + std::to_string(i));
            GameObject* child = GameObject::Create("child" + std::to_string(i));
            child->transform()->SetParent(root->transform());
            root->AddComponent<Ticker>()->log = &updates;
            child->AddComponent<Ticker>()->log = &updates;
            for (Object* o : {static_cast<Object*>(root), static_cast<Object*>(child),
                              static_cast<Object*>(root->transform()), static_cast<Object*>(child->transform()),
                              static_cast<Object*>(child->GetComponent<Ticker>())})
                refs.emplace_back(o);
            // Only the root is listed; the child must go with it, which the references to the
            // child's parts check.
            doomed.push_back(root);
            // Taken for i = 0, 100, ... 900, so 10 survivors are created in between the doomed
            // objects and 30 slots remain at the end.
            if (i % 100 == 0) {
                survivors.push_back("keep" + std::to_string(i));
                GameObject::Create(survivors.back())->AddComponent<Ticker>()->log = &updates;
            }
        }
        Frame(); // starts
        for (GameObject* go : doomed) c.destroy(go);
        if (c.needsFrame) Frame();
        // Drops the entries of the doomed objects' own updates, so the next frame records the
        // survivors alone.
        updates.clear();
        Frame();

        for (const auto& r : refs) ASSERT_FALSE(r);
        EXPECT_EQ(detail::ObjectSlots::LiveCount(), slotsBefore + 3 * survivors.size()); // object, transform, ticker
        std::vector<std::string> left;
        for (const auto& go : Engine::Get().Objects()) left.push_back(go->name());
        // Equality of whole lists checks order as well as content: removing 2000 objects around
        // the survivors must not reorder them.
        EXPECT_EQ(left, survivors);
        EXPECT_EQ(updates, survivors);
        EXPECT_EQ(GameObject::Find("keep500")->name(), "keep500");
    }
}

TEST_F(ObjectTest, SceneUnloadTakesTheSamePath) {
    const std::size_t slotsBefore = detail::ObjectSlots::LiveCount();
    // SetBuilder returns the builder it replaces, which is put back at the end so that later tests
    // find it.
    auto saved = SceneManager::SetBuilder([](Scene& scene, const std::string&) {
        for (int i = 0; i < 500; ++i) {
            GameObject* root = Engine::Get().CreateObject("r", &scene);
            Engine::Get().CreateObject("c", &scene)->transform()->SetParent(root->transform());
        }
    });
    auto load = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    // The load completes during a frame, so Result is read only after this.
    Frame();
    ASSERT_TRUE(load.IsDone());
    std::vector<Ref<GameObject>> refs;
    for (GameObject* go : load.Result()->GetRootGameObjects()) refs.emplace_back(go);
    // 1000 objects exist, but the 500 children have a parent and are not roots.
    EXPECT_EQ(refs.size(), 500u);
    SceneManager::UnloadSceneAsync("Level");
    Frame();
    for (const auto& r : refs) ASSERT_FALSE(r);
    // Covers the children too, for which no reference was kept.
    EXPECT_TRUE(Engine::Get().Objects().empty());
    EXPECT_EQ(detail::ObjectSlots::LiveCount(), slotsBefore);
    SceneManager::SetBuilder(saved);
}

TEST(AssertTest, FailedCheckLogsWhereAndAborts) {
#if defined(ENGINE_ASSERTS) && ENGINE_ASSERTS
    // This style runs the test binary afresh for the dying statement instead of carrying on from a
    // fork, which matters once a process may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern accepts any line number, so edits above do not break it.
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic is off"), "ObjectTest\\.cpp:[0-9]+: arithmetic is off");
#else
    GTEST_SKIP() << "checks are compiled out of this build";
#endif
}

} // namespace
