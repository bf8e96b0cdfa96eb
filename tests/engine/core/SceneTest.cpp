/*
 * Checks scene loading and unloading one frame at a time: the order in which objects wake and
 * start, when a load's task completes, and which scene is active afterwards. The fixture installs
 * a scene builder that makes two objects per key, each with a component that logs its life-cycle
 * calls to one list, and it captures trace text as well. The tests request a load or unload, step
 * frames by hand, then compare the list, the trace or the scene manager's state.
 */
#include "EngineFixture.h"

#include <map>

using namespace engine;

namespace {

std::vector<std::string> events;

class Marker : public Behaviour {
protected:
    void Awake() override { events.push_back("awake " + name()); }
    void Start() override { events.push_back("start " + name()); }
    void OnDestroy() override { events.push_back("destroy " + name()); }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is shared by the tests in this file, so entries left by an earlier one must go
        // before the body runs.
        events.clear();
        previous = std::make_unique<TraceCapture>();
        // The returned builder is handed back in TearDown. The key becomes the name prefix, so
        // "Level" gives Level0 and Level1, while "Broken" throws before it makes any object.
        saved = SceneManager::SetBuilder([](Scene& scene, const std::string& key) {
            if (key == "Broken") throw std::runtime_error("bad document");
            for (int i = 0; i < 2; ++i) {
                GameObject* go = Engine::Get().CreateObject(key + std::to_string(i), &scene);
                go->AddComponent<Marker>();
            }
        });
    }
    void TearDown() override {
        SceneManager::SetBuilder(saved);
        EngineTest::TearDown();
    }
    // Created before the test body, so Texts() includes the very first load.
    std::unique_ptr<TraceCapture> previous;
    SceneManager::Builder saved;
};

TEST_F(SceneTest, LoadRunsEveryAwakeThenEveryStartBeforeTheContinuation) {
    bool continued = false;
    Task<Scene*> t = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    t.OnCompleted([&] {
        continued = true;
        events.push_back("continuation");
    });
    // The call only requests the load; the work happens in the next frame, which leaves time to
    // attach the continuation.
    EXPECT_FALSE(t.IsDone());
    Frame();
    ASSERT_TRUE(continued);
    EXPECT_EQ(events, (std::vector<std::string>{"awake Level0", "awake Level1", "start Level0", "start Level1",
                                                "continuation"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    Frame();
    EXPECT_EQ(events.size(), 5u); // Start does not run again
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::Single);
    Frame();
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");

    GameObject* keeper = GameObject::Find("A0");
    DontDestroyOnLoad(keeper);
    // A Ref reads false once its object is destroyed, which tells the kept A0 from B0 after C
    // loads.
    Ref<GameObject> keep(keeper), gone(GameObject::Find("B0"));

    SceneManager::LoadSceneAsync("C", LoadSceneMode::Single);
    Frame();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "C");

    auto texts = previous->Texts();
    // An additive load writes no "scene active" line, so B has none. For C, both old scenes unload
    // before C becomes active.
    std::vector<std::string> expected = {"scene load A single", "scene active A", "scene loaded A",
                                         "scene load B additive", "scene loaded B", "scene load C single",
                                         "scene unload A", "scene unload B", "scene active C", "scene loaded C"};
    EXPECT_EQ(texts, expected);
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsAndMovesTheActiveScene) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::Single);
    Frame();
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frame();
    // B has to be active first, or unloading it would not show the fallback to A.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("B"));
    Task<void> t = SceneManager::UnloadSceneAsync("B");
    Frame();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(GameObject::Find("B0"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, AFailedLoadCreatesNothingAndFaultsItsTask) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::Single);
    Frame();
    LogCapture log;
    // The builder's exception does not leave this call or Frame(); it is logged, kept in the task
    // and thrown by Result().
    Task<Scene*> t = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Single);
    Frame();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad document"));
    // The scene it would have replaced is still there.
    EXPECT_NE(GameObject::Find("A0"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, LoadRequestedByAContinuationCompletesOnALaterFrame) {
    Task<Scene*> second;
    SceneManager::LoadSceneAsync("A", LoadSceneMode::Single).OnCompleted([&] {
        // Runs inside the frame that finishes A, so B waits for the next frame: two chained loads
        // take two frames.
        second = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    });
    Frame();
    ASSERT_TRUE(second.Valid());
    EXPECT_FALSE(second.IsDone());
    Frame();
    EXPECT_TRUE(second.IsDone());
}

} // namespace
