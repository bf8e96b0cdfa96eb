#pragma once
// Components, records and data assets the content tests build documents from.
#include "EngineFixture.h"
#include "engine/content/Content.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace contenttest {

using namespace engine;

enum class Rarity : int { Common = 0, Rare = 1, Epic = 2 };
enum class Slot : std::uint8_t { Head = 1, Hand = 7 };
} // namespace contenttest

template <> struct engine::EnumNames<contenttest::Rarity> {
    static constexpr std::pair<contenttest::Rarity, const char*> table[] = {
        {contenttest::Rarity::Common, "Common"},
        {contenttest::Rarity::Rare, "Rare"},
        {contenttest::Rarity::Epic, "Epic"}};
};

namespace contenttest {

struct Inner {
    int level = 0;
    std::string label;
    std::vector<float> weights;
    void Visit(Archive& a) {
        a("level", level);
        a("label", label);
        a("weights", weights);
    }
};

class WeaponTable;

// One field of every kind the visitor supports.
struct AllKinds {
    bool flag = false;
    int count = 0;
    std::int64_t gold = 0;
    std::uint8_t small = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Rarity rarity = Rarity::Common;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Vector2Int v2i;
    Vector3Int v3i;
    Quaternion rotation;
    Color color;
    Rect rect;
    std::vector<int> numbers;
    std::vector<bool> bits;
    std::vector<Inner> inners;
    std::vector<std::vector<int>> grid;
    std::map<std::string, int> byName;
    std::map<Rarity, Inner> byRarity;
    std::map<int, std::string> byId;
    std::map<Slot, float> bySlot;
    Inner inner;
    AssetRef<WeaponTable> table;
    Ref<GameObject> owner;

    void Visit(Archive& a) {
        a("flag", flag);
        a("count", count);
        a("gold", gold);
        a("small", small);
        a("ratio", ratio);
        a("precise", precise);
        a("text", text);
        a("rarity", rarity);
        a("v2", v2);
        a("v3", v3);
        a("v4", v4);
        a("v2i", v2i);
        a("v3i", v3i);
        a("rotation", rotation);
        a("color", color);
        a("rect", rect);
        a("numbers", numbers);
        a("bits", bits);
        a("inners", inners);
        a("grid", grid);
        a("byName", byName);
        a("byRarity", byRarity);
        a("byId", byId);
        a("bySlot", bySlot);
        a("inner", inner);
        a("table", table);
        a("owner", owner);
    }
};

// Distinctive values: extremes, digits a short float text would lose, non-finite floats, escapes.
AllKinds FilledKinds();
// Every field of `actual` equals `expected` exactly (floats bit for bit); `owner` is not compared.
void ExpectSameKinds(const AllKinds& expected, const AllKinds& actual);

struct Weapon {
    std::string name;
    int damage = 0;
    Rarity rarity = Rarity::Common;
    void Visit(Archive& a) {
        a("name", name);
        a("damage", damage);
        a("rarity", rarity);
    }
};

class WeaponTable : public DataAsset {
public:
    DATA_ASSET_TYPE(WeaponTable)
    std::vector<Weapon> weapons;
    std::map<Slot, float> bonusBySlot;
    void Visit(Archive& a) override {
        a("weapons", weapons);
        a("bonusBySlot", bonusBySlot);
    }
};

class LevelTable : public DataAsset {
public:
    DATA_ASSET_TYPE(LevelTable)
    std::vector<int> goals;
    void Visit(Archive& a) override { a("goals", goals); }
};

class Muzzle;

// The turret template's root: references into its own template, and one (target) meant for outside.
class Aimer : public Behaviour {
public:
    COMPONENT_TYPE(Aimer)
    float range = 0;
    Ref<Transform> barrel;
    Ref<GameObject> self;
    Ref<Muzzle> muzzle;
    std::vector<Ref<Transform>> waypoints;
    Ref<GameObject> target;
    AssetRef<WeaponTable> weapons;
    void Visit(Archive& a) override;

    // What the creation handler found.
    float rangeAtAwake = -1;
    Transform* barrelAtAwake = nullptr;
    Muzzle* muzzleAtAwake = nullptr;
    bool muzzleAttachedAtAwake = false;
    int awakeCount = 0;

protected:
    void Awake() override;
};

class Muzzle : public Behaviour {
public:
    COMPONENT_TYPE(Muzzle)
    int shots = 0;
    Ref<Aimer> owner;
    void Visit(Archive& a) override;

    Aimer* ownerAtAwake = nullptr;

protected:
    void Awake() override { ownerAtAwake = owner.get(); }
};

// A component that carries a record of every field kind, and references of each shape.
class KindsHolder : public Behaviour {
public:
    COMPONENT_TYPE(KindsHolder)
    AllKinds kinds;
    Ref<GameObject> other;
    Ref<Transform> otherTransform;
    Ref<Aimer> aimer;
    void Visit(Archive& a) override {
        a("kinds", kinds);
        a("other", other);
        a("otherTransform", otherTransform);
        a("aimer", aimer);
    }
};

// Registered nowhere: live objects carrying it cannot be cloned.
class Unregistered : public Behaviour {};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The fixed test content in tests/content.
inline std::filesystem::path TestContentRoot() {
    return std::filesystem::path(GAME_SOURCE_DIR) / "tests/content";
}

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(TestContentRoot(), &error)) << error;
    }
};

// A content folder of the test's own, for documents written by the test.
class ScratchContentTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    // Writes the catalogue `catalog` and points the catalogue at the scratch folder.
    void UseCatalog(const std::string& catalog) {
        WriteText(content / "catalog.json", catalog);
        std::string error;
        ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;
    }
    void Write(const std::string& path, const std::string& text) { WriteText(content / path, text); }

    testsupport::TempDir content;
};

} // namespace contenttest
