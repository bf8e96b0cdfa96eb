// Scene documents: loads through the scene manager, atomic failures, and the document writer.
#include "ContentTestSupport.h"
#include "game/foundation/TimerSystem.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace contenttest {
namespace {

using Json = nlohmann::ordered_json;

// Loads scene documents through SceneManager, writes live objects back out as documents, and
// checks the JSON reader and overlay used with them. A load is requested first, then one Frame()
// carries it out, and only after that are the task and the scene inspected. Bad documents must
// fault the task and leave the live objects as they were. Lookups confined to one scene go through
// FindIn, which gives the first object matching both scene and name, or null. The boot tests at
// the end switch content folders through an environment variable and by unloading the catalogue.
GameObject* FindIn(Scene* scene, const std::string& name) {
    for (auto& go : Engine::Get().Objects())
        if (go->scene() == scene && go->name() == name) return go.get();
    return nullptr;
}

class SceneLoadTest : public ContentTest {};

TEST_F(SceneLoadTest, CreationHandlersSeeFieldsAndStartsRunBeforeTheLoadCompletes) {
    auto task = SceneManager::LoadSceneAsync("Probe Scene");
    bool startedWhenDone = false;
    // Registered before the frame so that it runs at the moment of completion. Checking HasStarted
    // only after Frame() would also pass if the start came later in the same frame.
    task.OnCompleted([&] {
        Aimer* aimer = GameObject::Find("Turret")->GetComponent<Aimer>();
        startedWhenDone = aimer->HasStarted();
    });
    Frame();
    ASSERT_TRUE(task.IsDone());
    Scene* scene = task.Result();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Probe Scene");
    EXPECT_TRUE(startedWhenDone);

    GameObject* turret = FindIn(scene, "Turret");
    ASSERT_NE(turret, nullptr);
    Aimer* aimer = turret->GetComponent<Aimer>();
    Transform* barrel = turret->transform()->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    Muzzle* muzzle = barrel->gameObject()->GetComponent<Muzzle>();

    // Awake of the first object already saw a reference to a component of a later object, attached.
    EXPECT_EQ(aimer->rangeAtAwake, 7.5f);
    // These compare pointers recorded during Awake with the objects found now, so a reference that
    // was filled in only after Awake would show up as null here.
    EXPECT_EQ(aimer->barrelAtAwake, barrel);
    EXPECT_EQ(aimer->muzzleAtAwake, muzzle);
    EXPECT_TRUE(aimer->muzzleAttachedAtAwake);
    // The muzzle refers back to the aimer while the aimer refers to the muzzle. Both were resolved
    // in Awake, which no creation order alone can achieve: all objects must exist and be linked
    // before the first Awake runs.
    EXPECT_EQ(muzzle->ownerAtAwake, aimer);
    // "enabled": false: awoken, never enabled or started.
    EXPECT_TRUE(muzzle->HasAwoken());
    EXPECT_FALSE(muzzle->enabled());
    EXPECT_FALSE(muzzle->HasStarted());
    // An asset reference resolves through the catalogue on use.
    ASSERT_NE(aimer->weapons.get(), nullptr);
    EXPECT_EQ(aimer->weapons->weapons.size(), 2u);
}

TEST_F(SceneLoadTest, BootSceneOfTheGameLoads) {
    Catalog::Unload(); // back to the game's own content
    // No explicit Catalog::Load is needed after the unload: looking up the scene's key loads the
    // catalogue.
    auto task = SceneManager::LoadSceneAsync(Runtime::kFirstScene);
    Frame();
    ASSERT_TRUE(task.IsDone());
    ASSERT_FALSE(task.IsFaulted());
    // Searched by name alone, because the manager has moved to the persistent scene and FindIn on
    // the loaded scene would miss it.
    GameObject* manager = GameObject::Find("GameManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->scene(), SceneManager::PersistentScene()); // kept across loads
    ASSERT_NE(manager->GetComponent<TimerSystem>(), nullptr);
    EXPECT_TRUE(manager->GetComponent<TimerSystem>()->HasStarted());
}

// ---- failures: nothing of the document is created, and the message says where

struct BadDocument {
    const char* name;
    const char* text;
    // Each one must occur somewhere in the message; their order is not checked.
    std::vector<std::string> fragments; // besides the file name
};

void PrintTo(const BadDocument& d, std::ostream* os) {
    *os << d.name;
}

class SceneLoadErrors : public ScratchContentTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(SceneLoadErrors, FailWithFileObjectAndFieldHavingCreatedNothing) {
    UseCatalog(R"({"Bad Level": {"kind": "scene", "path": "scenes/BadLevel.json"}})");
    Write("scenes/BadLevel.json", GetParam().text);
    GameObject::Create("Bystander");
    // Counted after the bystander exists and before the load. An equal count afterwards rules out
    // leftovers, and the lookups by name rule out one object having been swapped for another.
    const std::size_t before = Engine::Get().Objects().size();

    LogCapture log;
    auto task = SceneManager::LoadSceneAsync("Bad Level");
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    std::string message;
    try {
        // Result() rethrows the failure of a faulted task. If it did not throw, the message would
        // stay empty and the checks below would fail.
        task.Result();
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("BadLevel.json"), std::string::npos) << message;
    for (const std::string& f : GetParam().fragments)
        EXPECT_NE(message.find(f), std::string::npos) << message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BadLevel.json"));

    EXPECT_EQ(Engine::Get().Objects().size(), before);
    // Keeper is valid and comes first in its document, so finding it would mean that objects were
    // created before the whole document had been checked.
    EXPECT_EQ(GameObject::Find("Keeper"), nullptr);
    // The scene itself must not stay registered under its catalogue key either.
    EXPECT_EQ(SceneManager::GetSceneByName("Bad Level"), nullptr);
    EXPECT_NE(GameObject::Find("Bystander"), nullptr); // the failed single load replaced nothing
}

// Each document starts with a valid object ("Keeper") that must not be created either.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoadErrors,
    ::testing::Values(
        BadDocument{"UnknownComponentType",
                    R"({"objects": [{"id": 1, "name": "Keeper", "components": [{"type": "Aimer"}]},
                                    {"id": 2, "name": "Spawner", "components": [{"type": "NoSuchThing", "id": 5}]}]})",
                    {"object 'Spawner' (id 2)", "unknown component type \"NoSuchThing\""}},
        BadDocument{"MissingReference",
                    R"({"objects": [{"id": 1, "name": "Keeper"},
                                    {"id": 2, "name": "Turret", "components": [
                                      {"type": "Aimer", "id": 10, "fields": {"barrel": {"ref": 99}}}]}]})",
                    {"object 'Turret' (id 2)", "component Aimer (id 10)", "field 'barrel'", "id 99"}},
        BadDocument{"ReferenceOfTheWrongType",
                    R"({"objects": [{"id": 1, "name": "Keeper"},
                                    {"id": 2, "name": "Barrel", "components": [
                                      {"type": "Muzzle", "id": 20, "fields": {"owner": {"ref": 1}}}]}]})",
                    {"object 'Barrel' (id 2)", "component Muzzle (id 20)", "field 'owner'",
                     "id 1 is object 'Keeper', not of type Aimer"}},
        BadDocument{"WrongFieldType",
                    R"({"objects": [{"id": 1, "name": "Keeper"},
                                    {"id": 2, "name": "Turret", "components": [
                                      {"type": "Aimer", "fields": {"range": "far"}}]}]})",
                    {"object 'Turret' (id 2)", "field 'range'", "expected a number"}},
        BadDocument{"WrongTypeDeepInAField",
                    R"({"objects": [{"id": 1, "name": "Keeper"},
                                    {"id": 2, "name": "Turret", "components": [
                                      {"type": "Aimer", "fields": {"waypoints": [{"ref": 1}, 7]}}]}]})",
                    {"object 'Turret' (id 2)", "field 'waypoints[1]'"}},
        BadDocument{
            "WrongObjectMemberType",
            R"({"objects": [{"id": 1, "name": "Keeper"}, {"id": 2, "name": "Lamp", "position": [0, "up", 0]}]})",
            {"object 'Lamp' (id 2)", "position[1]"}},
        BadDocument{"DuplicateId",
                    R"({"objects": [{"id": 1, "name": "Keeper"},
                                    {"id": 2, "name": "Lamp", "components": [{"type": "Muzzle", "id": 1}]}]})",
                    {"object 'Lamp' (id 2)", "id 1 is already used by object 'Keeper'"}},
        BadDocument{"MissingParent",
                    R"({"objects": [{"id": 1, "name": "Keeper"}, {"id": 2, "name": "Lamp", "parent": 7}]})",
                    {"object 'Lamp' (id 2)", "parent 7"}},
        BadDocument{"MalformedJson",
                    "{\n  \"objects\": [\n    {\"id\": 1, \"name\": \"Keeper\"},\n    {\"id\": 2 \"name\": "
                    "\"Broken\"}\n  ]\n}\n",
                    {"BadLevel.json:4:"}},
        BadDocument{"NumberTooLargeForADouble",
                    "{\"objects\": [{\"id\": 1, \"name\": \"Keeper\", \"x\": 1e400}]}",
                    {"BadLevel.json:1:", "number overflow"}},
        BadDocument{"MalformedJsonColumn",
                    "{\"objects\": [\n  {\"id\": 1, \"name\": \"Keeper\"},\n  @\n]}",
                    {"BadLevel.json:3:3: "}}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return info.param.name; });

// Lines and columns count from 1. In the third line, two spaces, the quoted b, the colon and a
// space take columns 1 to 7, the bracket is column 8, and the x after "1, 2, " is column 15.
TEST_F(ScratchContentTest, MalformedJsonReportsLineAndColumnOfTheOffendingCharacter) {
    // The stray 'x' is on line 3, column 15.
    Json out;
    std::string error;
    EXPECT_FALSE(ParseJsonText("{\n  \"a\": 1,\n  \"b\": [1, 2, x]\n}", "doc.json", out, &error));
    EXPECT_EQ(error.rfind("doc.json:3:15: ", 0), 0u) << error;
    // Empty text is an error too, not an empty document, and is reported at the very first
    // position.
    EXPECT_FALSE(ParseJsonText("", "empty.json", out, &error));
    EXPECT_EQ(error.rfind("empty.json:1:1: ", 0), 0u) << error;
}

// The reader builds large objects through an index: the order and a repeated key must come out as
// nlohmann's own reader gives them.
TEST_F(ScratchContentTest, ParsedObjectsKeepMemberOrderAndTheLastValueOfARepeatedKey) {
    // Keys run from k40 down to k1, so a reader that sorted them, or appended them in index order,
    // would give a different text.
    std::string large = "{";
    for (int i = 40; i > 0; --i)
        large += fmt::format("\"k{}\": {}, ", i, i);
    // The second k7 must replace the value 7 with "again" while staying in the 34th place, where
    // k7 first appeared. The nested object repeats b in the same way and comes out as b: 3, then
    // a.
    large += "\"k7\": \"again\", \"inner\": {\"b\": 1, \"a\": [2, {\"c\": null}], \"b\": 3}}";
    for (const std::string& text : {large, std::string(R"({"z": 1, "y": 2, "z": 3})"), std::string("[1, {}, []]")}) {
        Json out;
        std::string error;
        ASSERT_TRUE(ParseJsonText(text, "doc.json", out, &error)) << error;
        // Comparing the dumped text checks member order as well as values. For the short object
        // both sides give z: 3, then y: 2.
        EXPECT_EQ(out.dump(), Json::parse(text).dump());
    }
}

// An overlaid member keeps its place in the base, so a stays first although the overlay lists it
// last, and the new c goes to the end. Deep merging keeps o.x, changes o.y from 2 to 3 and adds
// o.z; shallow merging replaces o as a whole, which drops x.
TEST_F(ScratchContentTest, OverlayKeepsOrderAndMergesObjectsOnlyWhenDeep) {
    const Json base = Json::parse(R"({"a": 1, "o": {"x": 1, "y": 2}, "b": 2})");
    const Json overlay = Json::parse(R"({"o": {"y": 3, "z": 4}, "c": 5, "a": 0})");
    struct Case {
        bool deep;
        const char* expected;
    };
    for (const Case& c : {Case{true, R"({"a":0,"o":{"x":1,"y":3,"z":4},"b":2,"c":5})"},
                          Case{false, R"({"a":0,"o":{"y":3,"z":4},"b":2,"c":5})"}}) {
        // OverlayJson changes its first argument, so each case starts from a new copy.
        Json merged = base;
        OverlayJson(merged, overlay, c.deep);
        EXPECT_EQ(merged.dump(), c.expected);
    }
}

// ---- the writer: live objects to a document and back

TEST_F(ScratchContentTest, WrittenDocumentLoadsBackWithEveryFieldAndReference) {
    GameObject* other = GameObject::Create("Other");
    Aimer* otherAimer = other->AddComponent<Aimer>();
    otherAimer->range = 4;
    otherAimer->SetEnabled(false);
    GameObject* holderObject = GameObject::Create("Holder");
    holderObject->SetTag("Player");
    holderObject->SetLayer(5);
    holderObject->transform()->SetLocalPosition({1, 2, 3});
    holderObject->transform()->SetParent(other->transform(), false);
    auto* holder = holderObject->AddComponent<KindsHolder>();
    holder->kinds = FilledKinds();
    // Has to follow the assignment of FilledKinds(), which would overwrite it. ExpectSameKinds
    // skips owner, so it gets a check of its own after the load.
    holder->kinds.owner = other; // a reference inside a record
    holder->other = other;
    holder->otherTransform = other->transform();
    // With the two lines above, this covers a reference to an object, to its transform and to
    // another component; the document has to give each of them an id of its own to point at.
    holder->aimer = otherAimer;
    GameObject* outside = GameObject::Create("Outside");
    otherAimer->target = outside; // not written: written as null

    UseCatalog(R"({"Written": {"kind": "scene", "path": "scenes/Written.json"}})");
    // Only Other is passed in. Holder is written because it is Other's child, while Outside is
    // neither passed nor a child. The text must be on disk before the load, which replaces these
    // live objects.
    Write("scenes/Written.json", Documents::Write({other}).dump(2));

    auto task = SceneManager::LoadSceneAsync("Written");
    Frame();
    ASSERT_FALSE(task.IsFaulted());
    Scene* scene = task.Result();
    // From here on the checks use the loaded objects; the pointers taken before the load belong to
    // the scene it replaced.
    GameObject* loadedOther = FindIn(scene, "Other");
    GameObject* loadedHolder = FindIn(scene, "Holder");
    ASSERT_NE(loadedOther, nullptr);
    ASSERT_NE(loadedHolder, nullptr);
    EXPECT_EQ(GameObject::Find("Outside"), nullptr); // the single load replaced the untitled scene

    EXPECT_EQ(loadedHolder->transform()->parent(), loadedOther->transform());
    EXPECT_EQ(loadedHolder->tag(), "Player");
    EXPECT_EQ(loadedHolder->layer(), 5);
    EXPECT_EQ(loadedHolder->transform()->localPosition(), Vector3(1, 2, 3));
    auto* loaded = loadedHolder->GetComponent<KindsHolder>();
    ASSERT_NE(loaded, nullptr);
    // Compared with a newly built record, since the holder that was written went away with its
    // scene.
    ExpectSameKinds(FilledKinds(), loaded->kinds);
    EXPECT_EQ(loaded->kinds.owner.get(), loadedOther);
    EXPECT_EQ(loaded->other.get(), loadedOther);
    EXPECT_EQ(loaded->otherTransform.get(), loadedOther->transform());
    Aimer* loadedAimer = loadedOther->GetComponent<Aimer>();
    EXPECT_EQ(loaded->aimer.get(), loadedAimer);
    EXPECT_FALSE(loadedAimer->enabled());
    EXPECT_EQ(loadedAimer->range, 4.0f);
    // The null written for an outside object reads back as a reference that was never set, not as
    // one whose object has gone.
    EXPECT_FALSE(loadedAimer->target.WasAssigned());
}

// ---- booting

class BootTest : public ScratchContentTest {
protected:
    // The variable belongs to the whole process, so it is removed even when a test ends early;
    // otherwise later tests in the same run would read the scratch folder.
    void TearDown() override {
        unsetenv("GAME_CONTENT_DIR");
        ScratchContentTest::TearDown();
    }
};

TEST_F(BootTest, FailsClearlyWithoutACatalogueOrABootScene) {
    LogCapture log;
    std::string error;
    // No catalogue in the content folder.
    setenv("GAME_CONTENT_DIR", content.Path().c_str(), 1);
    // Drops whatever catalogue is loaded, so that the next lookup goes to the folder just set.
    // Nothing has been written there yet.
    Catalog::Unload();
    EXPECT_FALSE(Runtime::BootFirstScene(&error));
    EXPECT_NE(error.find("catalog.json"), std::string::npos) << error;
    // A refused boot must leave no load queued for the next frame.
    EXPECT_FALSE(SceneManager::IsLoadPending());

    // A catalogue without "Boot".
    UseCatalog(R"({"Menu": {"kind": "scene", "path": "scenes/Menu.json"}})");
    // Clears the first failure's text so that it cannot stand in for the second message.
    error.clear();
    EXPECT_FALSE(Runtime::BootFirstScene(&error));
    EXPECT_NE(error.find("\"Boot\""), std::string::npos) << error;
    EXPECT_FALSE(SceneManager::IsLoadPending());

    // The game's own content boots.
    unsetenv("GAME_CONTENT_DIR");
    // Unsetting the variable is not enough while the scratch catalogue is still loaded: without
    // this, the lookup for "Boot" would fail again.
    Catalog::Unload();
    EXPECT_TRUE(Runtime::BootFirstScene(&error)) << error;
    // Booting only queues the load. No frame runs here, so it is still pending;
    // BootSceneOfTheGameLoads covers the scene's contents.
    EXPECT_TRUE(SceneManager::IsLoadPending());
}

} // namespace
} // namespace contenttest
