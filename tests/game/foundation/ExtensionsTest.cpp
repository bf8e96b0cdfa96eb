// Extension classes: text parsers, enumeration helpers, transform and vector operations.
#include "EngineFixture.h"
#include "game/foundation/Extensions.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each value plays a part: coin is 0 and so the fallback of a failed parse, legacy is marked
// obsolete below, and unnamed_gap has no entry in the name table, standing for a number without a
// name.
enum class Area { coin = 0, booster = 1, heart = 2, legacy = 3, unnamed_gap = 9 };

} // namespace

// The unnamed namespace is closed around these two specializations because a template can only be
// specialized in a namespace that encloses it.
template <> struct engine::EnumNames<Area> {
    // Listed out of value order on purpose.
    static constexpr std::pair<Area, const char*> table[] = {
        {Area::heart, "heart"}, {Area::coin, "coin"}, {Area::legacy, "legacy"}, {Area::booster, "booster"}};
};
// legacy keeps its entry in the name table; this list alone marks it as obsolete.
template <> struct ObsoleteMembers<Area> {
    static constexpr Area values[] = {Area::legacy};
};

namespace {

using namespace Extension::Method;

class ExtensionsTest : public EngineTest {};

TEST_F(ExtensionsTest, VectorsFromText) {
    const struct {
        const char* text;
        bool ok;
        Vector3 value;
        const char* error;
    } threes[] = {
        {"(1, 2, 3)", true, {1, 2, 3}, ""},
        {"1,2,3", true, {1, 2, 3}, ""},
        {"( -1.5 ,+2e1, 0.25 )", true, {-1.5f, 20, 0.25f}, ""},
        {"((4,5,6))", true, {4, 5, 6}, ""},
        {"(1, 2)", false, {}, MString::kThreePartFormat},
        {"(1, 2, 3, 4)", false, {}, MString::kThreePartFormat},
        {"", false, {}, MString::kThreePartFormat},
        {"(1, x, 3)", false, {}, "'x' is not a number"},
        {"(1, , 3)", false, {}, "'' is not a number"},
    };
    // The number of parts is checked before the numbers. An empty text fails on the count, while
    // (1, , 3) does have three parts and fails on its blank middle one.
    for (const auto& c : threes) {
        // An unlikely start value, to prove that a failed parse leaves the output as it was.
        Vector3 out(7, 7, 7);
        std::string error;
        EXPECT_EQ(MString::TryToVector3(c.text, out, &error), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : Vector3(7, 7, 7)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    EXPECT_EQ(MString::ToVector2("(0.5, -2)"), Vector2(0.5f, -2));
    EXPECT_EQ(MString::ToVector2Int("(3, -4)"), Vector2Int(3, -4));
    EXPECT_EQ(MString::ToVector3Int("1, 2, 3"), Vector3Int(1, 2, 3));
    LogCapture log;
    EXPECT_EQ(MString::ToVector2("(1, 2, 3)"), Vector2::zero);
    EXPECT_TRUE(log.Contains(LogLevel::Error, MString::kTwoPartFormat));
    EXPECT_EQ(MString::ToVector2Int("(1.5, 2)"), Vector2Int(0, 0)); // not integers
    EXPECT_EQ(MString::ToVector3Int("(1, 2)"), Vector3Int(0, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, MString::kThreePartFormat));
    // Three calls failed since the capture began, with one error each: three parts for a Vector2,
    // a fraction for a Vector2Int and two parts for a Vector3Int.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(ExtensionsTest, EnumsAndDatesFromText) {
    EXPECT_EQ(MString::ToEnum<Area>("heart"), Area::heart);
    EXPECT_EQ(MString::ToEnum<Area>("Heart"), Area::coin); // exact case only
    EXPECT_EQ(MString::ToEnum<Area>("9"), Area::unnamed_gap);
    // An unknown name gives the value 0, so the caller cannot tell it from a text that really said
    // coin.
    EXPECT_EQ(MString::ToEnum<Area>("gem"), Area::coin);

    const struct {
        const char* text;
        bool ok;
        DateTime value;
    } dates[] = {
        {"2026-01-01", true, DateTime(2026, 1, 1)},
        {"2026-03-04T05:06:07Z", true, DateTime(2026, 3, 4, 5, 6, 7)},
        {"2026-03-04 05:06:07", true, DateTime(2026, 3, 4, 5, 6, 7)},
        {"3/4/2026 5:06:07", true, DateTime(2026, 3, 4, 5, 6, 7)},
        {"12/31/2025", true, DateTime(2025, 12, 31)},
        {"2/30/2026", false, DateTime()},
        {"tomorrow", false, DateTime()},
    };
    // Slashed dates are read month first: 3/4/2026 is the 4th of March. A day the month lacks, as
    // in 2/30/2026, is refused and does not roll over into March.
    for (const auto& d : dates) {
        DateTime out;
        EXPECT_EQ(MString::TryToDateTime(d.text, out), d.ok) << d.text;
        if (d.ok) {
            EXPECT_EQ(out, d.value) << d.text << " read as " << out.ToIso8601();
        }
    }
    LogCapture log;
    EXPECT_EQ(MString::ToDateTime("tomorrow"), DateTime());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ExtensionsTest, ObsoleteMembersAreLeftOutOfTheListAndReplacedByDefault) {
    // Sorted by value, although the name table starts with heart.
    EXPECT_EQ(EnumExtensions::GetListEnum<Area>(), (std::vector<Area>{Area::coin, Area::booster, Area::heart}));
    EXPECT_TRUE(EnumExtensions::IsObsolete(Area::legacy));
    EXPECT_FALSE(EnumExtensions::IsObsolete(Area::heart));
    EXPECT_FALSE(EnumExtensions::IsObsolete(Area::unnamed_gap));
    EXPECT_EQ(EnumExtensions::SetDefaultIfObsolete(Area::legacy, Area::coin), Area::coin);
    EXPECT_EQ(EnumExtensions::SetDefaultIfObsolete(Area::heart, Area::coin), Area::heart);
    EXPECT_EQ(EnumExtensions::EnumToString(Area::booster), "booster");
    // With no name to give, the number itself becomes the text, and ToEnum reads it back to the
    // same value.
    EXPECT_EQ(EnumExtensions::EnumToString(Area::unnamed_gap), "9");
}

TEST_F(ExtensionsTest, TransformOperations) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({10, 0, 0});
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(GameObject::Create(name));
        // Passing false keeps the local position, so the children sit on the root at world x = 10.
        // The world positions checked further down build on that.
        kids.back()->transform()->SetParent(root->transform(), false);
    }
    Transform* t = root->transform();
    auto order = [t] {
        std::string s;
        for (int i = 0; i < t->childCount(); ++i) s += t->GetChild(i)->gameObject()->name();
        return s;
    };
    MTransform::MoveChildToLast(t, 0);
    EXPECT_EQ(order(), "bcda");
    MTransform::MoveChildToFirst(t, 2);
    EXPECT_EQ(order(), "dbca");
    // The index counts in the finished order: d is taken out of dbca, leaving bca, and put back at
    // index 2, which gives bcda.
    MTransform::ChangeChildIndex(t, 0, 2);
    EXPECT_EQ(order(), "bcda");
    MTransform::ChangeChildIndex(t, 9, 0); // out of range: nothing
    EXPECT_EQ(order(), "bcda");

    MTransform::SetActiveAllChildren(root, false);
    for (GameObject* k : kids) EXPECT_FALSE(k->activeSelf());
    MTransform::SetActive(kids[0]->transform(), true);
    EXPECT_TRUE(kids[0]->activeSelf());

    Transform* child = kids[0]->transform();
    // The last argument selects local space. Local x = 5 under a root at x = 10 is world x = 15;
    // the SetY and SetZ calls below leave it out and work in world space.
    MTransform::SetX(child, 5, true);
    EXPECT_EQ(child->localPosition(), Vector3(5, 0, 0));
    MTransform::SetY(child, 3);
    EXPECT_EQ(child->position(), Vector3(15, 3, 0));
    MTransform::SetZ(child, -1);
    EXPECT_EQ(child->position(), Vector3(15, 3, -1));

    child->SetLocalScale({2, 2, 2});
    child->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    MTransform::ResetTransform(child);
    // The reset position is the world origin, so under this root the child's local x becomes -10.
    EXPECT_EQ(child->position(), Vector3::zero);
    EXPECT_EQ(child->localScale(), Vector3::one);
    EXPECT_TRUE(Quaternion::Angle(child->localRotation(), Quaternion::identity) < 0.01f);

    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({20, 50, 0});
    // The target lies 10 to the right and 50 up. Dropping the height leaves (10, 0, 0), so the
    // root turns to face right and stays level.
    MTransform::LookAtByY(root->transform(), target->transform());
    EXPECT_TRUE(Vector3::Distance(root->transform()->forward(), Vector3::right) < 1e-4f); // level, not up

    MTransform::DestroyChildAt(t, 1);
    MTransform::DestroyChildAt(t, 99);
    // The children are read only after a frame has run, so that a deferred destruction has been
    // carried out. Index 1 of bcda was c; index 99 matches no child and is ignored.
    Frame();
    EXPECT_EQ(order(), "bda");
    MTransform::DestroyAllChildren(t);
    Frame();
    EXPECT_EQ(t->childCount(), 0);
}

TEST_F(ExtensionsTest, VectorRounding) {
    const Vector3 v(1.2f, -1.2f, 2.0f);
    // Negative values show the direction: -1.2 goes up to -1 and down to -2. A whole number such
    // as 2.0 stays put either way.
    EXPECT_EQ(MVector3::CeliToVector2Int(v), Vector2Int(2, -1));
    EXPECT_EQ(MVector3::FloorToVector2Int(v), Vector2Int(1, -2));
    EXPECT_EQ(MVector3::CeliToVector3Int(v), Vector3Int(2, -1, 2));
    EXPECT_EQ(MVector3::FloorToVector3Int(v), Vector3Int(1, -2, 2));
    EXPECT_EQ(MVector3::SetY(v, 9), Vector3(1.2f, 9, 2));
}

} // namespace
