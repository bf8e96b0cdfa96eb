// The loading service: shared loads in flight, the asset and scene caches, failures, cleanup.
#include "EngineFixture.h"
#include "game/foundation/AddressableService.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tests ask AddressableService for assets, scenes and instances, and read KeyedAssets'
// counters to see what happened underneath: how many loads a key has started and how many
// references are still held. Tasks move on as frames run, so the state checked between a request
// and RunUntilDone is that of a load in flight. Assets and scenes have separate caches with
// different rules: a cleanup empties the first and leaves the second. The small component and data
// assets declared here give the test content under tests/content/found something typed to load.
class FoundPanel : public Behaviour {
public:
    COMPONENT_TYPE(FoundPanel)
    std::string title;
    void Visit(Archive& a) override { a("title", title); }
};

// The defaults, 0 and an empty label, differ from the values the Tuning document holds, so a field
// that was not read shows up.
class FoundTuning : public DataAsset {
public:
    DATA_ASSET_TYPE(FoundTuning)
    float speed = 0;
    std::string label;
    void Visit(Archive& a) override {
        a("speed", speed);
        a("label", label);
    }
};

// Has no fields: it exists to ask for the Tuning document under a type it does not have.
class OtherTuning : public DataAsset {
public:
    DATA_ASSET_TYPE(OtherTuning)
};

} // namespace

// The registrations let the content documents name these types; the unnamed namespace is closed
// before them and opened again after.
REGISTER_COMPONENT(FoundPanel);
REGISTER_DATA_ASSET(FoundTuning);
REGISTER_DATA_ASSET(OtherTuning);

namespace {

std::filesystem::path FoundContent() { return std::filesystem::path(GAME_SOURCE_DIR) / "tests/content/found"; }

class AddressableServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(FoundContent(), &error)) << error;
    }
    void TearDown() override {
        Frames(3); // lets every load end, so no task is left waiting
        Catalog::Unload();
        EngineTest::TearDown();
    }
    // A task that is already done costs no frame. The default of ten frames is ample for the small
    // test content, so a load that hangs fails quickly.
    template <class T> void RunUntilDone(const Task<T>& task, int limit = 10) {
        for (int i = 0; i < limit && !task.IsDone(); ++i) Frame();
        ASSERT_TRUE(task.IsDone());
    }
    // Result throws the stored fault again, and its message is returned; an empty string means the
    // task ended without one.
    template <class T> static std::string FaultText(const Task<T>& task) {
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(AddressableServiceTest, ConcurrentRequestsShareOneLoadAndLaterOnesAnswerFromTheCache) {
    Task<FoundPanel*> first = AddressableService::LoadAsset<FoundPanel>("Popup");
    Task<FoundPanel*> second = AddressableService::LoadAsset<FoundPanel>("Popup");
    // No frame has run yet, so the load is still open when the second request joins it.
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(AddressableService::IsLoading("Popup"));
    EXPECT_EQ(KeyedAssets::LoadsStarted("Popup"), 1);

    RunUntilDone(first);
    // Only the first task was waited for; the second has to end with it, since both hang on the
    // same load.
    ASSERT_TRUE(second.IsDone());
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->title, "Cài đặt");
    EXPECT_FALSE(AddressableService::IsLoading("Popup"));
    ASSERT_EQ(AddressableService::AssetHandles().count("Popup"), 1u);
    // Two waiters still make one cached handle and one reference, so a single release is enough to
    // free the asset.
    EXPECT_EQ(KeyedAssets::ReferenceCount("Popup"), 1);

    // From the cache: at once, the same component, no new load; other views of the same object too.
    Task<FoundPanel*> third = AddressableService::LoadAsset<FoundPanel>("Popup");
    ASSERT_TRUE(third.IsDone());
    EXPECT_EQ(third.Result(), first.Result());
    // The cache is kept by key, not by type: the object behind the panel is handed out from the
    // same entry.
    Task<GameObject*> asObject = AddressableService::LoadAsset<GameObject>("Popup");
    ASSERT_TRUE(asObject.IsDone());
    EXPECT_EQ(asObject.Result(), first.Result()->gameObject());
    EXPECT_EQ(KeyedAssets::LoadsStarted("Popup"), 1);
}

// Loads are shared by key and the type is looked at afterwards, so a request for the wrong type
// ends with null, not with a fault, and the loaded object stays cached for those who ask for the
// right one.
TEST_F(AddressableServiceTest, AWrongTypeAnswersNullWithoutDroppingTheCachedObject) {
    LogCapture log;
    Task<FoundTuning*> tuning = AddressableService::LoadAsset<FoundTuning>("Tuning");
    Task<OtherTuning*> other = AddressableService::LoadAsset<OtherTuning>("Tuning"); // shares the load
    Task<FoundPanel*> plain = AddressableService::LoadAsset<FoundPanel>("Plain");    // no such component
    RunUntilDone(tuning);
    RunUntilDone(plain);
    ASSERT_NE(tuning.Result(), nullptr);
    EXPECT_EQ(tuning.Result()->speed, 2.5f);
    EXPECT_EQ(tuning.Result()->label, "Tốc độ");
    ASSERT_TRUE(other.IsDone());
    EXPECT_EQ(other.Result(), nullptr);
    EXPECT_EQ(plain.Result(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Plain\" has no FoundPanel"));

    // Answered at once although the earlier request for this key gave null: the template itself
    // had loaded and was kept.
    Task<GameObject*> plainObject = AddressableService::LoadAsset<GameObject>("Plain");
    ASSERT_TRUE(plainObject.IsDone());
    ASSERT_NE(plainObject.Result(), nullptr);
    EXPECT_EQ(plainObject.Result()->name(), "Plain");
    EXPECT_EQ(KeyedAssets::LoadsStarted("Tuning"), 1);
    EXPECT_EQ(KeyedAssets::LoadsStarted("Plain"), 1);
}

// One way for a load to fail, with a piece of the message its fault must contain. The atOnce flag
// also decides the expected number of loads.
struct FailureCase {
    const char* name;
    const char* key;
    const char* fault;
    bool atOnce; // known to fail before any frame: nothing is ever in flight
};

TEST_F(AddressableServiceTest, AFailedLoadFaultsEveryWaiterAndLeavesNothingBehind) {
    const FailureCase cases[] = {
        {"key not in the catalogue", "Nope", "no asset \"Nope\"", true},
        {"template document missing", "Broken Template", "template \"Broken Template\" failed to load", false},
        {"asset document missing", "Broken Asset", "asset \"Broken Asset\" failed to load", false},
        {"a scene key", "Lobby", "\"Lobby\" is a scene", true},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<GameObject*> a = AddressableService::LoadAsset<GameObject>(c.key);
        EXPECT_EQ(a.IsDone(), c.atOnce) << c.name;
        Task<GameObject*> b = AddressableService::LoadAsset<GameObject>(c.key);
        // A key that fails at once has nothing in flight for the second request to join, so each
        // request counts as a load, 1 + 1 = 2. A failure found later is shared by both, which
        // makes 1.
        EXPECT_EQ(KeyedAssets::LoadsStarted(c.key), c.atOnce ? 2 : 1) << c.name;
        RunUntilDone(a);
        ASSERT_TRUE(b.IsDone()) << c.name;
        EXPECT_TRUE(a.IsFaulted()) << c.name;
        EXPECT_TRUE(b.IsFaulted()) << c.name;
        EXPECT_NE(FaultText(a).find(c.fault), std::string::npos) << FaultText(a);
        // Both waiters get the same message, whether they shared one load or failed one after the
        // other.
        EXPECT_EQ(FaultText(b), FaultText(a));
        EXPECT_FALSE(AddressableService::IsLoading(c.key)) << c.name;
        // A failed load may leave neither a handle nor a reference, or the next request would be
        // answered from a dead entry.
        EXPECT_EQ(AddressableService::AssetHandles().count(c.key), 0u) << c.name;
        EXPECT_EQ(KeyedAssets::ReferenceCount(c.key), 0) << c.name;

        // The next request tries again instead of meeting the old failure.
        Task<GameObject*> again = AddressableService::LoadAsset<GameObject>(c.key);
        RunUntilDone(again);
        again.Error();
        // The retry adds one load to the count above: 3 for keys that fail at once, 2 for the
        // others.
        EXPECT_EQ(KeyedAssets::LoadsStarted(c.key), c.atOnce ? 3 : 2) << c.name;
    }
}

TEST_F(AddressableServiceTest, CleanupAndReleaseDropCachedAssetsButNotScenes) {
    Task<FoundPanel*> panel = AddressableService::LoadAsset<FoundPanel>("Popup");
    Task<FoundTuning*> tuning = AddressableService::LoadAsset<FoundTuning>("Tuning");
    Task<SceneInstance> lobby = AddressableService::LoadScene("Lobby", LoadSceneMode::Additive);
    RunUntilDone(panel);
    RunUntilDone(tuning);
    RunUntilDone(lobby);
    // A copy of the handle, taken before the cleanup, so that its validity can be checked once the
    // cache entry is gone.
    AssetHandle cached = AddressableService::AssetHandles().at("Popup");

    // Releasing a key that was never cached changes nothing.
    AddressableService::ReleaseAsset("Nope");
    // Popup and Tuning; the lobby is not counted, because scene handles are kept apart.
    EXPECT_EQ(AddressableService::AssetHandles().size(), 2u);

    AddressableService::ReleaseAsset("Tuning");
    EXPECT_EQ(AddressableService::AssetHandles().count("Tuning"), 0u);
    EXPECT_EQ(KeyedAssets::ReferenceCount("Tuning"), 0);

    Task<void> cleanup = AddressableService::CleanupMemory();
    // The cache is emptied and the references are given up before CleanupMemory returns; only the
    // engine's unload is left for the task.
    EXPECT_TRUE(AddressableService::AssetHandles().empty());
    EXPECT_FALSE(cached.IsValid());
    EXPECT_EQ(KeyedAssets::ReferenceCount("Popup"), 0);
    EXPECT_FALSE(cleanup.IsDone()); // waits for the engine's unload on a later frame
    RunUntilDone(cleanup);

    // The asset is no longer cached, so this request is a real load again and takes frames.
    Task<FoundPanel*> reloaded = AddressableService::LoadAsset<FoundPanel>("Popup");
    EXPECT_FALSE(reloaded.IsDone());
    RunUntilDone(reloaded);
    EXPECT_EQ(KeyedAssets::LoadsStarted("Popup"), 2);

    Task<SceneInstance> again = AddressableService::LoadScene("Lobby", LoadSceneMode::Additive);
    // The scene handle outlived the cleanup: the same instance comes back at once and the load
    // count stays at 1.
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), lobby.Result());
    EXPECT_EQ(KeyedAssets::LoadsStarted("Lobby"), 1);
}

// A cleanup forgets loads in flight without stopping them. The older load then ends while a newer
// one for the same key is recorded, and must not remove that record or leave a second entry in the
// cache.
TEST_F(AddressableServiceTest, ALoadOutlivingACleanupDoesNotClearTheLoadStartedAfterIt) {
    Task<FoundPanel*> before = AddressableService::LoadAsset<FoundPanel>("Popup");
    AddressableService::CleanupMemory();
    Task<FoundPanel*> after = AddressableService::LoadAsset<FoundPanel>("Popup");
    // The cleanup dropped the first load's record, so the second request had nothing to join and
    // started its own.
    EXPECT_EQ(KeyedAssets::LoadsStarted("Popup"), 2);
    EXPECT_TRUE(AddressableService::IsLoading("Popup"));
    RunUntilDone(before);
    RunUntilDone(after);
    // Both callers still get their answer, and it is the same object.
    EXPECT_EQ(before.Result(), after.Result());
    EXPECT_FALSE(AddressableService::IsLoading("Popup"));
    EXPECT_EQ(AddressableService::AssetHandles().size(), 1u);
    EXPECT_EQ(KeyedAssets::ReferenceCount("Popup"), 1); // the second handle was released, not leaked
}

TEST_F(AddressableServiceTest, SceneHandlesAnswerFromTheCacheEvenWhenStale) {
    Task<SceneInstance> first = AddressableService::LoadScene("Lobby");
    // Still loading: the cached handle answers at once with what it has, which is nothing yet.
    Task<SceneInstance> early = AddressableService::LoadScene("Lobby");
    ASSERT_TRUE(early.IsDone());
    // This differs from assets, where a second request waits for the load in flight. A caller that
    // needs the scene has to wait for the first task.
    EXPECT_TRUE(early.Result().IsEmpty());

    RunUntilDone(first);
    ASSERT_TRUE(first.Result().IsLoaded());
    EXPECT_EQ(first.Result().scene()->name(), "Lobby");
    // With no mode given, the scene is loaded alone and becomes the active one.
    EXPECT_EQ(first.Result().scene(), SceneManager::GetActiveScene());
    Task<SceneInstance> cached = AddressableService::LoadScene("Lobby");
    ASSERT_TRUE(cached.IsDone());
    EXPECT_EQ(cached.Result(), first.Result());

    // A single load of another scene unloads the lobby; its handle still answers, with a dead scene.
    Task<SceneInstance> arena = AddressableService::LoadScene("Arena");
    RunUntilDone(arena);
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
    Task<SceneInstance> stale = AddressableService::LoadScene("Lobby");
    ASSERT_TRUE(stale.IsDone());
    // Not empty, because the load did fill the instance in; not loaded, because its scene is gone.
    // Callers have to check IsLoaded, as IsEmpty does not show a stale answer.
    EXPECT_FALSE(stale.Result().IsEmpty());
    EXPECT_FALSE(stale.Result().IsLoaded());
    EXPECT_EQ(stale.Result().scene(), nullptr);
    // The stale answer came from the cache: no second load was started, so the lobby cannot return
    // while its entry is there.
    EXPECT_EQ(KeyedAssets::LoadsStarted("Lobby"), 1);

    // Unloading the stale key drops the entry without touching the scenes; then it loads anew.
    Task<void> unload = AddressableService::UnloadScene("Lobby");
    ASSERT_TRUE(unload.IsDone());
    EXPECT_FALSE(unload.IsFaulted());
    EXPECT_EQ(AddressableService::SceneHandles().count("Lobby"), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene(), arena.Result().scene());
    // Loaded additively, so the arena stays.
    Task<SceneInstance> fresh = AddressableService::LoadScene("Lobby", LoadSceneMode::Additive);
    RunUntilDone(fresh);
    EXPECT_TRUE(fresh.Result().IsLoaded());
    EXPECT_EQ(KeyedAssets::LoadsStarted("Lobby"), 2);
}

TEST_F(AddressableServiceTest, UnloadSceneUnloadsThroughTheHandleAndIgnoresUnknownKeys) {
    Task<SceneInstance> arena = AddressableService::LoadScene("Arena", LoadSceneMode::Additive);
    Task<SceneInstance> lobby = AddressableService::LoadScene("Lobby", LoadSceneMode::Additive);
    RunUntilDone(arena);
    RunUntilDone(lobby);
    const int scenes = SceneManager::sceneCount();

    // A key without a handle gives a task that is already done, and neither the scenes nor the
    // handles change.
    Task<void> unknown = AddressableService::UnloadScene("Never Loaded");
    ASSERT_TRUE(unknown.IsDone());
    EXPECT_EQ(SceneManager::sceneCount(), scenes);
    EXPECT_EQ(AddressableService::SceneHandles().size(), 2u);

    // Copied out of the cache, so that the test can see the handle itself become invalid and not
    // just its entry disappear.
    SceneHandle handle = AddressableService::SceneHandles().at("Arena");
    Task<void> unload = AddressableService::UnloadScene("Arena");
    // Unloading a live scene takes frames, unlike the stale key of the previous test, where there
    // was no scene left to unload.
    EXPECT_FALSE(unload.IsDone());
    RunUntilDone(unload);
    EXPECT_FALSE(unload.IsFaulted());
    EXPECT_EQ(SceneManager::GetSceneByName("Arena"), nullptr);
    // Only the scene behind the given key goes; the other additive scene stays loaded.
    EXPECT_TRUE(lobby.Result().IsLoaded());
    EXPECT_EQ(AddressableService::SceneHandles().count("Arena"), 0u);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(KeyedAssets::ReferenceCount("Arena"), 0);

    // Asked while the scene is still loading: it is unloaded once it arrives, not left behind.
    Task<SceneInstance> again = AddressableService::LoadScene("Arena", LoadSceneMode::Additive);
    // The unload is asked for before any frame has run, so the load it has to follow is still
    // open.
    Task<void> early = AddressableService::UnloadScene("Arena");
    RunUntilDone(again);
    RunUntilDone(early);
    EXPECT_FALSE(early.IsFaulted());
    EXPECT_EQ(SceneManager::GetSceneByName("Arena"), nullptr);
    // The load's own task ends too, but the instance it hands out has already lost its scene.
    EXPECT_FALSE(again.Result().IsLoaded());
    EXPECT_EQ(AddressableService::SceneHandles().count("Arena"), 0u);
}

TEST_F(AddressableServiceTest, AFailedSceneLoadFaultsAndIsNotKept) {
    LogCapture log;
    Task<SceneInstance> broken = AddressableService::LoadScene("Broken Scene", LoadSceneMode::Additive);
    RunUntilDone(broken);
    EXPECT_TRUE(broken.IsFaulted());
    broken.Error();
    // A failed handle is taken out of the cache, unlike a stale one, which stays until it is
    // unloaded. That is why the second request below starts a new load and the count reaches 2.
    EXPECT_EQ(AddressableService::SceneHandles().count("Broken Scene"), 0u);
    Task<SceneInstance> again = AddressableService::LoadScene("Broken Scene", LoadSceneMode::Additive);
    RunUntilDone(again);
    again.Error();
    EXPECT_EQ(KeyedAssets::LoadsStarted("Broken Scene"), 2);
}

// A bad reference is logged and gives a finished task with an empty or null result, while a bad
// key passed directly makes the task fault. Code that loads through references has to check the
// result, not wait for an exception.
TEST_F(AddressableServiceTest, EmptyOrUnknownReferencesAreLoggedAndYieldNothing) {
    for (const std::string key : {"", "Nope"}) {
        // Made anew for each key, so the error counts below start from zero.
        LogCapture log;
        Task<SceneInstance> scene = AddressableService::LoadScene(AssetRef<Scene>(key));
        ASSERT_TRUE(scene.IsDone());
        EXPECT_TRUE(scene.Result().IsEmpty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, AddressableService::kSceneRefError)) << key;

        Task<FoundPanel*> panel = AddressableService::LoadAsset(AssetRef<FoundPanel>(key));
        ASSERT_TRUE(panel.IsDone());
        EXPECT_EQ(panel.Result(), nullptr);
        Task<GameObject*> copy = AddressableService::Instantiate(AssetRef<GameObject>(key));
        ASSERT_TRUE(copy.IsDone());
        EXPECT_EQ(copy.Result(), nullptr);
        // One error for each of the three requests: the scene, the asset and the instance.
        EXPECT_EQ(log.Count(LogLevel::Error), 3) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Error, AddressableService::kAssetRefError)) << key;

        EXPECT_TRUE(AddressableService::UnloadScene(AssetRef<Scene>(key)).IsDone());
        AddressableService::ReleaseAsset(AssetRef<FoundPanel>(key));
        // Still three: unloading or releasing through a bad reference logs no error.
        EXPECT_EQ(log.Count(LogLevel::Error), 3) << key;
    }
    // A good reference goes through its key.
    Task<FoundPanel*> viaRef = AddressableService::LoadAsset(AssetRef<FoundPanel>("Popup"));
    RunUntilDone(viaRef);
    EXPECT_NE(viaRef.Result(), nullptr);
}

TEST_F(AddressableServiceTest, InstancesKeepTheirLocalPoseAndOnlyTrackedOnesAreReleased) {
    GameObject* parent = GameObject::Create("Canvas");
    // The parent stands away from the origin to tell the poses apart. Keeping the local pose (1,
    // 2, 3) puts the copy at x = 11 in the world; keeping the world pose would make its local x 1
    // - 10 = -9.
    parent->transform()->SetPosition({10, 0, 0});
    Task<GameObject*> made = AddressableService::Instantiate("Popup", parent->transform());
    RunUntilDone(made);
    GameObject* copy = made.Result();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(KeyedAssets::IsTrackedInstance(copy));
    EXPECT_TRUE(AddressableService::AssetHandles().empty()); // nothing cached

    Ref<GameObject> tracked = copy;
    AddressableService::ReleaseInstance(copy);
    // The instance is gone after the next frame, so the reference is checked only then.
    Frame();
    EXPECT_FALSE(tracked);

    LogCapture log;
    // Made without the service, so it is not tracked: ReleaseInstance has to leave it alive.
    Ref<GameObject> other = GameObject::Create("Not Ours");
    AddressableService::ReleaseInstance(other.get());
    AddressableService::ReleaseInstance(nullptr);
    Frame();
    EXPECT_TRUE(other);
    // One warning in all for the two calls, the untracked object and the null.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
