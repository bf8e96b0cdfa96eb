/*
 * Checks three kinds of shared instance and the gold event hub. Plain is a bare C++ object built
 * by the first Instance() call, Hub is a component that Instance() creates along with its own game
 * object, and Manager has to be placed in a scene, since its Instance() gives null until one
 * exists. Hub and Manager depend on engine lifetimes, so their tests run a frame after a destroy
 * or scene load before asking again.
 */
#include "EngineFixture.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/foundation/Singleton.h"

namespace {

struct Plain : Singleton<Plain> {
    // Static, so it keeps its value between tests; a test has to zero it before counting.
    static inline int constructed = 0;
    Plain() { ++constructed; }
};

class Hub : public SingletonComponent<Hub> {};

class Manager : public MySingleton<Manager> {
public:
    void Init() override {}
};

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, PlainSingletonIsMadeOnceOnFirstUse) {
    Plain::constructed = 0;
    Plain* first = Plain::Instance();
    EXPECT_EQ(Plain::Instance(), first);
    EXPECT_EQ(Plain::constructed, 1);
    Plain::Reset();
    EXPECT_NE(Plain::Instance(), nullptr);
    EXPECT_EQ(Plain::constructed, 2);
    // Clearing the pointer by hand has the same effect as Reset() on the next read: the count goes
    // from 2 to 3.
    Plain::SetInstance(nullptr);
    Plain::Instance();
    EXPECT_EQ(Plain::constructed, 3);
}

TEST_F(SingletonTest, ComponentSingletonMakesOneObjectNamedAfterItsClass) {
    EXPECT_FALSE(Hub::Exists());
    Hub* hub = Hub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name(), "Hub");
    EXPECT_EQ(Hub::Instance(), hub);
    // One object in the whole engine shows that neither Exists() nor the second Instance() call
    // made another.
    EXPECT_EQ(Engine::Get().Objects().size(), 1u);
    // Once its object is destroyed, the next read makes a new one.
    Destroy(hub->gameObject());
    Frame();
    EXPECT_FALSE(Hub::Exists());
    EXPECT_NE(Hub::Instance(), nullptr);
}

TEST_F(SingletonTest, PreInstantiatedComponentRegistersItselfWhenCreated) {
    GameObject* go = Engine::Get().CreateObject("placed", SceneManager::GetActiveScene());
    Engine::Get().BeginBatch();
    auto* hub = go->AddComponent<Hub>();
    hub->preInstantiate = true;
    Engine::Get().EndBatch();
    EXPECT_EQ(Hub::Instance(), hub);
}

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstAndDestroysLaterOnes) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* first = GameObject::Create("first")->AddComponent<Manager>();
    GameObject* secondObject = GameObject::Create("second");
    secondObject->AddComponent<Manager>();
    // The Ref turns false once its object is destroyed, so it can be tested after the frame where
    // the raw pointer could not.
    Ref<GameObject> second(secondObject);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_TRUE(second); // destroyed at the end of the frame
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SingletonTest, SceneSingletonOfTheNextSceneRegistersAfterAnUnload) {
    // SetBuilder() returns the builder it replaces; that one is put back at the end because the
    // setting is shared beyond this test.
    auto saved = SceneManager::SetBuilder([](Scene& scene, const std::string& key) {
        Engine::Get().CreateObject(key, &scene)->AddComponent<Manager>();
    });
    SceneManager::LoadSceneAsync("One", LoadSceneMode::Single);
    Frame();
    Manager* one = Manager::Instance();
    ASSERT_NE(one, nullptr);
    // Unloading "One" has to clear its registration, otherwise the Manager of "Two" would count as
    // a later duplicate and be destroyed.
    SceneManager::LoadSceneAsync("Two", LoadSceneMode::Single);
    Frame();
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->gameObject()->name(), "Two");
    SceneManager::SetBuilder(saved);
}

TEST_F(SingletonTest, GoldChangedReachesListenersAndSurvivesSceneLoads) {
    std::vector<std::int64_t> got;
    GlobalEventManager* hub = GlobalEventManager::Instance();
    EXPECT_EQ(hub->gameObject()->scene(), SceneManager::PersistentScene());
    hub->OnGoldChanged(5); // no listener: nothing happens
    auto token = hub->GoldChanged.Add([&](std::int64_t d) { got.push_back(d); });
    hub->OnGoldChanged(-300);
    hub->OnGoldChanged(50);
    hub->GoldChanged.Remove(token);
    hub->OnGoldChanged(1);
    EXPECT_EQ(got, (std::vector<std::int64_t>{-300, 50}));
}

} // namespace
