// Instantiation of templates and live objects: references move into the copy, creation handlers see the
// copy complete, prototypes stay dormant.
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace contenttest {
namespace {

// Fixture whose helper compares stored references with objects found by walking the copy's own
// hierarchy. A reference still pointing into the source, or into another copy, fails the
// comparison even though it points at a valid object of the right type.
class InstantiateTest : public ContentTest {
protected:
    // The references of one turret copy all point into that copy.
    static void ExpectSelfContained(GameObject* copy) {
        // A failed ASSERT returns from this helper only, so the calling test carries on after it.
        // The null checks come first because the later lines dereference these pointers.
        ASSERT_NE(copy, nullptr);
        Aimer* aimer = copy->GetComponent<Aimer>();
        ASSERT_NE(aimer, nullptr);
        // Paths are relative to the copy's root and also reach inactive children: the sight is
        // inactive in the template and is still found.
        Transform* barrel = copy->transform()->Find("Barrel");
        Transform* sight = copy->transform()->Find("Barrel/Sight");
        ASSERT_NE(barrel, nullptr);
        ASSERT_NE(sight, nullptr);
        Muzzle* muzzle = barrel->gameObject()->GetComponent<Muzzle>();
        EXPECT_EQ(aimer->self.get(), copy);
        EXPECT_EQ(aimer->barrel.get(), barrel);
        EXPECT_EQ(aimer->muzzle.get(), muzzle);
        // The size is asserted before indexing. Sight comes before barrel, so elements in the
        // wrong order fail too.
        ASSERT_EQ(aimer->waypoints.size(), 2u);
        EXPECT_EQ(aimer->waypoints[0].get(), sight);
        EXPECT_EQ(aimer->waypoints[1].get(), barrel);
        // Aimer and muzzle refer to each other, so neither side can be linked until both
        // components exist.
        EXPECT_EQ(muzzle->owner.get(), aimer);
    }
};

TEST_F(InstantiateTest, TemplateTwiceGivesTwoSelfContainedCopies) {
    GameObject* a = Instantiate("Turret");
    GameObject* b = Instantiate("Turret");
    ExpectSelfContained(a);
    ExpectSelfContained(b);
    ASSERT_NE(a, b);
    EXPECT_NE(a->GetComponent<Aimer>()->barrel.get(), b->GetComponent<Aimer>()->barrel.get());

    // Only the root gets the "(Clone)" suffix. Children keep their names, which is why
    // Find("Barrel") works on a copy.
    EXPECT_EQ(a->name(), "Turret(Clone)");
    EXPECT_EQ(a->transform()->Find("Barrel")->gameObject()->name(), "Barrel");
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_FALSE(a->transform()->Find("Barrel/Sight")->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->Find("Barrel")->gameObject()->GetComponent<Muzzle>()->shots, 3);
    EXPECT_EQ(a->scene(), SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, CloneOfALiveObjectRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* target = GameObject::Create("Target");
    GameObject* original = Instantiate("Turret");
    Aimer* originalAimer = original->GetComponent<Aimer>();
    // The target is a separate root object, outside what gets cloned, so the copy must keep this
    // reference as it is.
    originalAimer->target = target;
    originalAimer->range = 99; // runtime values are what gets copied
    Frame();

    GameObject* copy = Instantiate(original);
    ExpectSelfContained(copy);
    Aimer* copied = copy->GetComponent<Aimer>();
    EXPECT_EQ(copied->target.get(), target);
    EXPECT_EQ(copied->range, 99.0f);
    // The suffix is added to the current name, so cloning "Turret(Clone)" repeats it.
    EXPECT_EQ(copy->name(), "Turret(Clone)(Clone)");
    ExpectSelfContained(original); // the original is untouched
    EXPECT_EQ(originalAimer->target.get(), target);

    // Through one of its components: the same component of a new copy.
    Muzzle* originalMuzzle = original->transform()->Find("Barrel")->gameObject()->GetComponent<Muzzle>();
    Muzzle* muzzleCopy = Instantiate(originalMuzzle);
    ASSERT_NE(muzzleCopy, nullptr);
    EXPECT_NE(muzzleCopy, originalMuzzle);
    EXPECT_EQ(muzzleCopy->gameObject()->name(), "Barrel(Clone)");
    EXPECT_EQ(muzzleCopy->owner.get(), originalAimer); // the owner is outside the cloned subtree
}

TEST_F(InstantiateTest, CreationHandlersSeeTheWholeCopyAndStartComesNextFrame) {
    GameObject* copy = Instantiate("Turret");
    Aimer* aimer = copy->GetComponent<Aimer>();
    Muzzle* muzzle = copy->transform()->Find("Barrel")->gameObject()->GetComponent<Muzzle>();
    // No frame has run yet, so the copy must have awoken inside Instantiate, and exactly once.
    EXPECT_EQ(aimer->awakeCount, 1);
    // 12.5 is the template's own range, so field values are in place before Awake runs.
    EXPECT_EQ(aimer->rangeAtAwake, 12.5f);
    EXPECT_EQ(aimer->barrelAtAwake, copy->transform()->Find("Barrel"));
    EXPECT_EQ(aimer->muzzleAtAwake, muzzle);
    EXPECT_TRUE(aimer->muzzleAttachedAtAwake);
    // The child's handler saw the root's component just as the root's handler saw the child's:
    // linking is finished before either of them awakens.
    EXPECT_EQ(muzzle->ownerAtAwake, aimer);
    EXPECT_FALSE(aimer->HasStarted());
    Frame();
    EXPECT_TRUE(aimer->HasStarted());

    GameObject* clone = Instantiate(copy);
    Aimer* cloned = clone->GetComponent<Aimer>();
    // The source's counter already stands at 1, so a copy that took it over and then awoke would
    // read 2.
    EXPECT_EQ(cloned->awakeCount, 1);
    EXPECT_EQ(cloned->barrelAtAwake, clone->transform()->Find("Barrel"));
    EXPECT_EQ(clone->transform()->Find("Barrel")->gameObject()->GetComponent<Muzzle>()->ownerAtAwake, cloned);
    // The source has started by now, but its started state is not passed on: the clone waits for
    // its own next frame.
    EXPECT_FALSE(cloned->HasStarted());
    Frame();
    EXPECT_TRUE(cloned->HasStarted());
}

TEST_F(InstantiateTest, PlacementUnderAParentAndAtAPose) {
    GameObject* base = GameObject::Create("Base");
    // Moving the base off the origin makes local and world positions differ: local (1, 2, 3)
    // becomes world (11, 2, 3).
    base->transform()->SetPosition({10, 0, 0});

    GameObject* free = Instantiate("Turret");
    EXPECT_EQ(free->transform()->parent(), nullptr);
    EXPECT_EQ(free->transform()->position(), Vector3(1, 2, 3)); // the template's pose

    GameObject* child = Instantiate("Turret", base->transform());
    EXPECT_EQ(child->transform()->parent(), base->transform());
    // With a parent but no pose, the template's position is taken as local to that parent.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform()->position(), Vector3(11, 2, 3));

    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    // An explicit pose is in world space even with a parent: world (0, 0, 5) under a base at (10,
    // 0, 0) means a local position of (-10, 0, 5).
    GameObject* placed = Instantiate("Turret", Vector3(0, 0, 5), turn, base->transform());
    EXPECT_EQ(placed->transform()->parent(), base->transform());
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 0, 5)); // world values
    EXPECT_TRUE(placed->transform()->rotation() == turn);

    // A clone without a parent keeps the original's world pose.
    GameObject* clone = Instantiate(child);
    EXPECT_EQ(clone->transform()->parent(), nullptr);
    EXPECT_EQ(clone->transform()->position(), Vector3(11, 2, 3));
}

TEST_F(InstantiateTest, PrototypeStaysDormantAndInstantiatesLikeTheTemplate) {
    AssetRef<GameObject> turret("Turret");
    GameObject* prototype = turret.get();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(turret.get(), prototype); // built once
    EXPECT_TRUE(Templates::IsPrototype(prototype));
    EXPECT_EQ(prototype->name(), "Turret");
    // The prototype carries exactly this name, yet a search by name does not return it.
    EXPECT_EQ(GameObject::Find("Turret"), nullptr);
    Aimer* dormant = prototype->GetComponent<Aimer>();
    EXPECT_EQ(dormant->range, 12.5f); // its values can be read
    // One frame is enough to start a live object, so three leave a wrongly active prototype ample
    // time to show itself.
    Frames(3);
    EXPECT_FALSE(dormant->HasAwoken());
    EXPECT_FALSE(dormant->HasStarted());

    GameObject* fromRef = Instantiate(turret);
    GameObject* fromPrototype = Instantiate(prototype);
    // Going through the asset reference and through the prototype pointer must give the same
    // outcome: a live copy that has awoken once, although its source is dormant.
    for (GameObject* copy : {fromRef, fromPrototype}) {
        ExpectSelfContained(copy);
        EXPECT_FALSE(Templates::IsPrototype(copy));
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->GetComponent<Aimer>()->awakeCount, 1);
    }

    // A reference typed as a component resolves to that component on the same shared prototype,
    // not on a second one.
    AssetRef<Aimer> aimerTemplate("Turret");
    EXPECT_EQ(aimerTemplate.get(), dormant);
    Aimer* aimerCopy = Instantiate(aimerTemplate);
    ASSERT_NE(aimerCopy, nullptr);
    EXPECT_TRUE(aimerCopy->HasAwoken());

    // Scene loads leave prototypes alone.
    SceneManager::LoadSceneAsync("Probe Scene");
    // The load is asynchronous, so the engine is advanced before the pointer is compared again.
    Frame();
    EXPECT_EQ(turret.get(), prototype);
}

// Works on a catalogue and documents written by the test itself, so they can be changed between
// two instantiations.
class TemplateCacheTest : public ScratchContentTest {};

TEST_F(TemplateCacheTest, TemplateIsParsedOnce) {
    UseCatalog(R"({"Crate": {"kind": "template", "path": "templates/Crate.json"}})");
    Write("templates/Crate.json",
          R"({"objects": [{"id": 1, "name": "Crate", "components": [{"type": "Muzzle"}]}]})");
    ASSERT_NE(Instantiate("Crate"), nullptr);
    // The file no longer parses, so the second copy can only come from the result of the first
    // read.
    Write("templates/Crate.json", "not json");
    GameObject* second = Instantiate("Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetComponent<Muzzle>(), nullptr);

    // Another catalogue may give the key another document.
    Write("crates/Crate.json",
          R"({"objects": [{"id": 1, "name": "Crate", "components": [{"type": "Aimer"}]}]})");
    // The key stays the same but its path changes. Getting an Aimer instead of a Muzzle shows that
    // the earlier parse is not reused under the new catalogue.
    UseCatalog(R"({"Crate": {"kind": "template", "path": "crates/Crate.json"}})");
    GameObject* third = Instantiate("Crate");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->GetComponent<Aimer>(), nullptr);
}

// One failing call: act performs it and hands back its result, and logged is text the error log
// must contain. The name becomes part of the test name, so it must be unique and use only letters,
// digits and underscores.
struct FailedInstantiate {
    const char* name;
    std::function<GameObject*()> act;
    const char* logged;
};

// GoogleTest finds this through the parameter's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const FailedInstantiate& f, std::ostream* os) {
    *os << f.name;
}

class InstantiateErrors : public ContentTest, public ::testing::WithParamInterface<FailedInstantiate> {};

TEST_P(InstantiateErrors, LogAndCreateNothing) {
    // Only the row that looks up "Live" uses this pair. The component without a registered type
    // sits on the child, so the failure arises below the root being cloned.
    GameObject* live = GameObject::Create("Live");
    live->AddComponent<Muzzle>();
    GameObject* child = GameObject::Create("Odd");
    child->AddComponent<Unregistered>();
    child->transform()->SetParent(live->transform());
    // Counted after the set-up, so a half-built copy left behind by the failed call changes the
    // number.
    const std::size_t before = Engine::Get().Objects().size();

    LogCapture log;
    EXPECT_EQ(GetParam().act(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Engine::Get().Objects().size(), before);
}

// The lambdas run inside the test body, not while this table is built, so the lookup of "Live"
// finds the object made there. The cast on nullptr selects the GameObject overload.
INSTANTIATE_TEST_SUITE_P(
    Table, InstantiateErrors,
    ::testing::Values(
        FailedInstantiate{"UnknownKey", [] { return Instantiate("Nope"); }, "no template \"Nope\""},
        FailedInstantiate{"NotATemplate", [] { return Instantiate("Probe Scene"); }, "is a scene"},
        FailedInstantiate{"NullOriginal", [] { return Instantiate(static_cast<GameObject*>(nullptr)); },
                          "null"},
        FailedInstantiate{"UnregisteredComponentInTheSubtree",
                          [] { return Instantiate(GameObject::Find("Live")); },
                          "'Odd' has no registered type"},
        FailedInstantiate{"PrototypeOfAMissingTemplate", [] { return AssetRef<GameObject>("Nope").get(); },
                          "no template \"Nope\""}),
    [](const ::testing::TestParamInfo<FailedInstantiate>& info) { return info.param.name; });

} // namespace
} // namespace contenttest
