/*
 * Writes a small weapon table to disk and loads it through the real catalogue, so tests work on
 * assets resolved by key. SetUp writes every document first and loads the catalogue last; the
 * accessors depend on that load. A derived fixture that overrides SetUp must call this one before
 * using a weapon or template.
 */
#pragma once
// A three-weapon chain in a scratch content folder: "Club" in hand for weapon 1, "Blade" (two renderers
// off its origin) for weapons 2 and 3.
#include "EngineFixture.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "game/merge/WeaponDatabase.h"

#include <fstream>
#include <string>

class WeaponContentTest : public contenttest::ScratchContentTest {
protected:
    void SetUp() override {
        ScratchContentTest::SetUp();
        Write("catalog.json", R"({
  "Club": {"kind": "template", "path": "Club.json"},
  "Blade": {"kind": "template", "path": "Blade.json"},
  "W1": {"kind": "asset", "path": "W1.json"},
  "W2": {"kind": "asset", "path": "W2.json"},
  "W3": {"kind": "asset", "path": "W3.json"},
  "Weapons": {"kind": "asset", "path": "Weapons.json"}
})");
        Write("Club.json", R"({"objects": [{"id": 1, "name": "Club"}]})");
        Write("Blade.json", R"({"objects": [
  {"id": 1, "name": "Blade"},
  {"id": 2, "name": "Edge", "parent": 1, "position": [0, 1, 0], "components": [{"type": "MeshRenderer"}]},
  {"id": 3, "name": "Tip", "parent": 1, "position": [0, 3, 2], "components": [{"type": "MeshRenderer"}]}
]})");
        // The item ids "1" to "3" differ from the asset keys "W1" to "W3", so a test can tell the
        // two kinds of lookup apart.
        WriteWeapon("W1", "1", 1, "Club", 10);
        WriteWeapon("W2", "2", 2, "Blade", 20);
        WriteWeapon("W3", "3", 3, "Blade", 40);
        Write("Weapons.json", R"({"type": "WeaponDatabase", "fields": {"weapons": ["W1", "W2", "W3"]}})");
        std::string error;
        ASSERT_TRUE(engine::Catalog::Load(content.Path(), &error)) << error;
    }

    WeaponDatabase& Db() { return *engine::Assets::Load<WeaponDatabase>("Weapons"); }
    // Tests compare these pointers with the table's answers, which relies on a key resolving to
    // the same loaded object each time.
    Merge3D::WeaponItemDataSO* Weapon(const std::string& key) {
        return engine::Assets::Load<Merge3D::WeaponItemDataSO>(key);
    }

private:
    void WriteWeapon(const std::string& key, const std::string& id, int level, const std::string& inHand,
                     int damage) {
        // The id and the template key land inside JSON quotes, while level and damage are written
        // as bare numbers. Nothing is escaped, so the texts must not contain quotes or
        // backslashes.
        Write(key + ".json", R"({"type": "WeaponItemDataSO", "fields": {"itemID": ")" + id +
                                 R"(", "level": )" + std::to_string(level) + R"(, "weaponInGame": ")" +
                                 inHand + R"(", "damage": )" + std::to_string(damage) + "}}");
    }
};
