/*
 * Supplies the content tests with a sample record, an exact comparison for it, and component
 * bodies that note what they see on creation. FilledKinds builds a fresh record on each call, so a
 * test can send one copy through JSON or a scene document and compare the result with another copy
 * through ExpectSameKinds. The registrations let documents name the components and assets by type,
 * and the Visit bodies decide which fields documents carry.
 */
#include "ContentTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace contenttest {

REGISTER_COMPONENT(Aimer);
REGISTER_COMPONENT(Muzzle);
REGISTER_COMPONENT(KindsHolder);
REGISTER_DATA_ASSET(WeaponTable);
REGISTER_DATA_ASSET(LevelTable);

// The strings are the member names inside "fields", and error messages quote them, as in "field
// 'barrel'". Changing one breaks the documents that use it. The AtAwake fields are left out, so a
// document cannot set them.
void Aimer::Visit(Archive& a) {
    a("range", range);
    a("barrel", barrel);
    a("self", self);
    a("muzzle", muzzle);
    a("waypoints", waypoints);
    a("target", target);
    a("weapons", weapons);
}

// Copies the state at this moment so a test can compare it later, when the fields may look right
// regardless. rangeAtAwake starts at -1, so a handler that never ran differs from one that saw a
// range of 0.
void Aimer::Awake() {
    ++awakeCount;
    rangeAtAwake = range;
    barrelAtAwake = barrel.get();
    muzzleAtAwake = muzzle.get();
    // The null test comes first, so an unresolved reference gives false instead of a dereference.
    muzzleAttachedAtAwake = muzzleAtAwake && muzzleAtAwake->gameObject() != nullptr;
}

// owner points back at an Aimer while Aimer::muzzle points here, so whichever awakes first needs a
// reference to an object that comes later.
void Muzzle::Visit(Archive& a) {
    a("shots", shots);
    a("owner", owner);
}

AllKinds FilledKinds() {
    AllKinds k;
    k.flag = true;
    k.count = std::numeric_limits<int>::min();
    k.gold = std::numeric_limits<std::int64_t>::max();
    k.small = 255;
    // More digits than a float holds: its shortest exact text is 0.12345679, which ArchiveTest
    // expects.
    k.ratio = 0.123456789f;
    k.precise = 1.0 / 3.0;
    k.text = "Xin chào \"quoted\" \\ tab\t line\n end";
    k.rarity = Rarity::Epic;
    k.v2 = {1.5f, -2.25f};
    k.v3 = {0.1f, 0.2f, 0.3f};
    k.v4 = {1e-7f, -1e7f, 3.4028235e38f, -0.0f};
    k.v2i = {-7, 9};
    k.v3i = {std::numeric_limits<int>::max(), 0, -1};
    k.rotation = Quaternion::Euler(10, 20, 30);
    k.color = {0.25f, 0.5f, 0.75f, 0.125f};
    k.rect = {-1, 2, 30.5f, 40.25f};
    k.numbers = {3, 1, 4, 1, 5};
    k.bits = {true, false, true, true};
    k.inners = {{1, "one", {0.5f}}, {2, "two", {}}};
    k.grid = {{1, 2}, {}, {3}};
    k.byName = {{"Merge Weapon", 2}, {"alpha", -1}};
    k.byRarity = {{Rarity::Rare, {5, "rare", {1.25f}}}, {Rarity::Epic, {9, "epic", {}}}};
    k.byId = {{-3, "minus three"}, {40, "forty"}};
    k.bySlot = {{Slot::Head, 1.5f}, {Slot::Hand, -0.75f}};
    // JSON has no number for infinity or NaN, so these weights exercise the text forms "Infinity",
    // "-Infinity" and "NaN", and -0.0 checks that the sign survives.
    k.inner = {42,
               "inner",
               {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::quiet_NaN(), -0.0f}};
    k.table = AssetRef<WeaponTable>("Weapons");
    return k;
}

namespace {

// Stricter than ==, which treats 0.0 and -0.0 as equal. It suits only types without padding, since
// every byte is compared.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A NaN matches any NaN, since its payload bits need not survive text; other elements must match
// bit for bit. So {NaN} equals {NaN}, but {-0.0} differs from {0.0}.
bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::isnan(a[i]) ? !std::isnan(b[i]) : !SameBits(a[i], b[i])) return false;
    return true;
}

void ExpectSameInner(const Inner& e, const Inner& a, const std::string& where) {
    EXPECT_EQ(e.level, a.level) << where;
    EXPECT_EQ(e.label, a.label) << where;
    EXPECT_TRUE(SameFloats(e.weights, a.weights)) << where;
}

} // namespace

void ExpectSameKinds(const AllKinds& e, const AllKinds& a) {
    EXPECT_EQ(e.flag, a.flag);
    EXPECT_EQ(e.count, a.count);
    EXPECT_EQ(e.gold, a.gold);
    EXPECT_EQ(e.small, a.small);
    EXPECT_TRUE(SameBits(e.ratio, a.ratio)) << a.ratio;
    EXPECT_TRUE(SameBits(e.precise, a.precise)) << a.precise;
    EXPECT_EQ(e.text, a.text);
    EXPECT_EQ(e.rarity, a.rarity);
    EXPECT_TRUE(SameBits(e.v2, a.v2));
    EXPECT_TRUE(SameBits(e.v3, a.v3));
    EXPECT_TRUE(SameBits(e.v4, a.v4));
    EXPECT_TRUE(SameBits(e.v2i, a.v2i));
    EXPECT_TRUE(SameBits(e.v3i, a.v3i));
    EXPECT_TRUE(SameBits(e.rotation, a.rotation));
    EXPECT_TRUE(SameBits(e.color, a.color));
    EXPECT_TRUE(SameBits(e.rect, a.rect));
    EXPECT_EQ(e.numbers, a.numbers);
    EXPECT_EQ(e.bits, a.bits);
    // A fatal check, since the loop indexes a.inners by the size of e.inners. It leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(e.inners.size(), a.inners.size());
    for (std::size_t i = 0; i < e.inners.size(); ++i)
        ExpectSameInner(e.inners[i], a.inners[i], "inners");
    EXPECT_EQ(e.grid, a.grid);
    EXPECT_EQ(e.byName, a.byName);
    ASSERT_EQ(e.byRarity.size(), a.byRarity.size());
    for (const auto& [key, value] : e.byRarity) {
        // Must be fatal, as at() would throw on a missing key. Equal sizes plus each expected key
        // being found means that both maps have the same keys.
        ASSERT_TRUE(a.byRarity.count(key));
        ExpectSameInner(value, a.byRarity.at(key), "byRarity");
    }
    EXPECT_EQ(e.byId, a.byId);
    EXPECT_EQ(e.bySlot, a.bySlot);
    ExpectSameInner(e.inner, a.inner, "inner");
    // Compares keys only, so no asset has to be loaded and tests without a catalogue can use this
    // function.
    EXPECT_EQ(e.table.key(), a.table.key());
}

} // namespace contenttest
