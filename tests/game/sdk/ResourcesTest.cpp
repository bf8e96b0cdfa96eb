// Resource definitions and their registry: the game's assets, lookups by value, id and display name,
// localized texts and the collect strategies.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "game/sdk/InventoryManager.h"
#include "game/sdk/Resources.h"
#include "platform/localization/Localization.h"

#include <fstream>

using namespace engine;

namespace {

using platform::Localization;

// Checks how resource definitions are found, shown and collected, first on the id parser alone,
// then on the shipped content, then on a small registry built from JSON files in a temporary
// folder. Both fixtures load a catalog in SetUp, after which assets are fetched by key and
// compared by pointer, so a lookup must return the very object that Assets::Load gives. The small
// registry holds awkward entries on purpose: a spaced id, a numeric id, names differing only in
// case and empty texts. The last tests run a collect from the definition through its strategy into
// the inventory and its saved file.
TEST(ParseResourceIDTest, NamesAreExactAndNumbersAreAccepted) {
    struct Case {
        const char* text;
        // "None" parses to a real value, while nullopt means the text was rejected, so the two
        // must stay distinct. "2" and "+1" show that Gem is 2 and Coin is 1.
        std::optional<ResourceID> expected;
    } cases[] = {
        {"Coin", ResourceID::Coin}, {"Gem", ResourceID::Gem},  {"None", ResourceID::None},
        {"coin", std::nullopt},     {"GEM", std::nullopt},     {"2", ResourceID::Gem},
        {"7", ResourceID{7}},       {"-1", ResourceID{-1}},    {"+1", ResourceID::Coin},
        {"", std::nullopt},         {"1x", std::nullopt},      {"Coin ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseResourceID(c.text), c.expected) << "'" << c.text << "'";
}

class GameResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // half-loaded catalog.
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
};

TEST_F(GameResourcesTest, RegistryHoldsCoinAndGemWithTheirStrategies) {
    auto* registry = Assets::Load<ResourceManagerSO>("Resource Manager");
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->Resources().size(), 2u);
    ResourceDefinitionSO* coin = registry->GetResource(ResourceID::Coin);
    ResourceDefinitionSO* gem = registry->GetResource(ResourceID::Gem);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(coin, Assets::Load<ResourceDefinitionSO>("Resource Coin"));
    EXPECT_EQ(coin->ID(), "Coin");
    EXPECT_EQ(gem, registry->GetResource(std::string("Gem")));
    EXPECT_EQ(coin->DisplayName(), "Coin");
    ASSERT_NE(coin->collectStrategy, nullptr);
    ASSERT_NE(gem->collectStrategy, nullptr);
    // TypeName gives a C string, so the characters are compared; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(coin->collectStrategy->TypeName(), "CurrencyCollect");
    EXPECT_STREQ(gem->collectStrategy->TypeName(), "InventoryCollect");
    EXPECT_EQ(registry->GetResource(ResourceID::None), nullptr);
    EXPECT_TRUE(registry->Contains(gem));
    EXPECT_EQ(registry->GetEnumFilePath(), Catalog::Root().string() + "/Scripts/Generated/ResourceID.cs");
}

// A content folder of its own, with a localization table.
class ResourceRegistryTest : public EngineTest {
protected:
    // The order matters: the JSON files must be on disk before the catalog and the registry are
    // loaded from them.
    void SetUp() override {
        EngineTest::SetUp();
        Write("catalog.json", R"({
            "Registry": {"kind": "asset", "path": "registry.json"},
            "Spaced": {"kind": "asset", "path": "spaced.json"},
            "Gem": {"kind": "asset", "path": "gem.json"},
            "Gem By Number": {"kind": "asset", "path": "gem2.json"},
            "Ruby": {"kind": "asset", "path": "ruby.json"},
            "Bare": {"kind": "asset", "path": "bare.json"},
            "Twin": {"kind": "asset", "path": "twin.json"},
            "Outsider": {"kind": "asset", "path": "outsider.json"},
            "Odd Strategy": {"kind": "asset", "path": "odd.json"}})");
        // Twin, Outsider and Odd Strategy are in the catalog but not in this list, so tests can
        // load them by key while the registry does not know them. The list order decides which
        // duplicate wins in the lookups.
        Write("registry.json", R"({"type": "ResourceManagerSO", "fields": {"resources":
            ["Spaced", "Gem", "Gem By Number", "Ruby", "Bare"]}})");
        Definition("spaced.json", "Co in", "Gold", "Shiny", "CurrencyCollect");
        Definition("gem.json", "Gem", "Gem", "", "InventoryCollect");
        Definition("gem2.json", "2", "Second Gem", "", "");
        Definition("ruby.json", "Ruby", "GOLD", "", "");
        Definition("bare.json", "Bare", "", "", "");
        Definition("twin.json", "Gem", "Twin", "", "");
        Definition("outsider.json", "Gem", "Outsider", "", "");
        Definition("odd.json", "Odd", "", "", "TeleportCollect");
        std::string error;
        ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;
        Localization::SetFolder(tables.Path());
        // The temporary stream closes at the end of the statement, so the table is completely
        // written before the registry is loaded.
        std::ofstream(tables / "English.json") << R"({"Gem_name": "Gemstone", "Gem_desc": "Rare", "Ruby_name": ""})";
        registry = Assets::Load<ResourceManagerSO>("Registry");
        ASSERT_NE(registry, nullptr);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(content / path) << text; }
    void Definition(const std::string& path, const std::string& id, const std::string& name,
                    const std::string& description, const std::string& strategy) {
        // The values are pasted into the JSON unescaped, so a quote or backslash in an argument
        // would break the file.
        Write(path, R"({"type": "ResourceDefinitionSO", "fields": {"resourceId": ")" + id +
                        R"(", "displayName": ")" + name + R"(", "description": ")" + description +
                        R"(", "collectStrategy": ")" + strategy + R"("}})");
    }
    ResourceDefinitionSO* Def(const std::string& key) { return Assets::Load<ResourceDefinitionSO>(key); }

    testsupport::TempDir content;
    testsupport::TempDir tables;
    ResourceManagerSO* registry = nullptr;
};

TEST_F(ResourceRegistryTest, LookupsByValueAndById) {
    // Spaces are removed before parsing; a later definition of a value replaces an earlier one.
    EXPECT_EQ(registry->GetResource(ResourceID::Coin), Def("Spaced"));
    // "Gem" and "2" both parse to the value Gem, and the definition with "2" comes later in the
    // list.
    EXPECT_EQ(registry->GetResource(ResourceID::Gem), Def("Gem By Number"));
    EXPECT_EQ(registry->GetResource(ResourceID::None), nullptr);
    // Ids are matched as raw text, case included: "Co in" is found with its space, although the
    // same definition answers to the value Coin and not to the id "Coin".
    struct Case {
        const char* id;
        const char* key; // null: nothing
    } cases[] = {{"Co in", "Spaced"}, {"Coin", nullptr}, {"Gem", "Gem"}, {"2", "Gem By Number"},
                 {"Ruby", "Ruby"},    {"ruby", nullptr}, {"", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(registry->GetResource(std::string(c.id)), c.key ? Def(c.key) : nullptr) << c.id;
    EXPECT_TRUE(registry->Contains(Def("Ruby")));
    // Outsider shares the id "Gem" with a listed definition, so membership goes by the definition
    // itself and not by its id.
    EXPECT_FALSE(registry->Contains(Def("Outsider")));
    EXPECT_FALSE(registry->Contains(nullptr));
}

TEST_F(ResourceRegistryTest, DuplicateIdsKeepTheFirstAndLogAnError) {
    registry->resources.push_back(AssetRef<ResourceDefinitionSO>("Twin"));
    LogCapture log;
    // The lookups are rebuilt here, after the list has changed. Gem By Number has the id "2", so
    // only Twin clashes with Gem by id.
    registry->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Gem\""));
    EXPECT_EQ(registry->GetResource(std::string("Gem")), Def("Gem"));
    // The value cache still takes the last definition of Gem.
    EXPECT_EQ(registry->GetResource(ResourceID::Gem), Def("Twin"));
}

TEST_F(ResourceRegistryTest, TextsAreLocalizedWithFallbacks) {
    // The text is looked up under the id plus "_name" or "_desc". Without a usable entry the
    // definition's own text is shown, and if that is empty too, the key itself, as with
    // "Bare_name".
    EXPECT_EQ(Def("Gem")->DisplayName(), "Gemstone");
    EXPECT_EQ(Def("Gem")->Description(), "Rare");
    EXPECT_EQ(Def("Spaced")->DisplayName(), "Gold");
    EXPECT_EQ(Def("Spaced")->Description(), "Shiny");
    EXPECT_EQ(Def("Ruby")->DisplayName(), "GOLD") << "an empty text falls back";
    EXPECT_EQ(Def("Bare")->DisplayName(), "Bare_name");
    EXPECT_EQ(Def("Bare")->Description(), "Bare_desc");
}

TEST_F(ResourceRegistryTest, DisplayNameLookupIgnoresCaseAndTakesTheFirstInListOrder) {
    // The search compares whole displayed texts, not the stored names: "Gem" finds nothing because
    // that definition shows "Gemstone". "gold" fits both Spaced and Ruby, and Spaced is listed
    // first.
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"gemSTONE", "Gem"}, {"gold", "Spaced"}, {"second gem", "Gem By Number"},
                 {"Gem", nullptr},    {"bare_NAME", "Bare"}, {"Gol", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(registry->GetResourceByDisplayName(c.name), c.key ? Def(c.key) : nullptr) << c.name;
}

TEST_F(ResourceRegistryTest, UnknownStrategyFailsTheLoad) {
    LogCapture log;
    // An unknown strategy name gives no asset at all, rather than a definition without a strategy.
    EXPECT_EQ(Def("Odd Strategy"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TeleportCollect"));
}

TEST_F(ResourceRegistryTest, StrategyIsWrittenByItsTypeName) {
    nlohmann::ordered_json out;
    Archive writer = Archive::Writer(out);
    Def("Gem")->Visit(writer);
    EXPECT_EQ(out["collectStrategy"], "InventoryCollect");
    ResourceDefinitionSO copy;
    Archive reader = Archive::Reader(out);
    copy.Visit(reader);
    ASSERT_FALSE(reader.Failed()) << reader.Error();
    ASSERT_NE(copy.collectStrategy, nullptr);
    EXPECT_STREQ(copy.collectStrategy->TypeName(), "InventoryCollect");
    // The copy already holds a strategy at this point, so the null below proves that reading an
    // empty name clears it.
    out["collectStrategy"] = "";
    Archive clearing = Archive::Reader(out);
    copy.Visit(clearing);
    EXPECT_EQ(copy.collectStrategy, nullptr);
}

TEST_F(ResourceRegistryTest, CollectingGrantsThroughTheInventoryAndLogs) {
    auto* inventory = GameObject::Create("SDK")->AddComponent<InventoryManager>();
    inventory->InitData();
    // The rows share one inventory and their order counts: Spaced adds 5, then -1.5, which leaves
    // 3.5. Amounts are stored under the raw id, hence "Co in".
    struct Case {
        const char* key;
        float amount;
        const char* id;
        float total;
        LogLevel level;
        const char* line;
    } cases[] = {
        {"Spaced", 5, "Co in", 5, LogLevel::Info, "Added 5 Gold to Wallet"},
        {"Gem", 2.5f, "Gem", 2.5f, LogLevel::Info, "Added 2.5 Gold to Inventory"},
        {"Spaced", -1.5f, "Co in", 3.5f, LogLevel::Info, "Added -1.5 Gold to Wallet"},
        {"Ruby", 4, "Ruby", 0, LogLevel::Warning, "Ruby has no collect strategy!"},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps a line logged by an earlier row from satisfying the
        // check.
        LogCapture log;
        Def(c.key)->ExecuteCollect(c.amount);
        EXPECT_TRUE(log.Contains(c.level, c.line)) << c.line;
        auto it = inventory->data->resources.find(c.id);
        EXPECT_EQ(it == inventory->data->resources.end() ? 0.0f : it->second, c.total) << c.line;
    }
    // The loop reads a missing entry as 0, so this check is needed to show that no entry was made
    // for Ruby.
    EXPECT_FALSE(inventory->data->resources.contains("Ruby"));
    // Every grant was saved.
    auto back = ManagerData::Create<InventoryManagerData>();
    // The file is read into a separate record, so the comparison covers what reached the disk and
    // not just the data in memory.
    std::ifstream file(inventory->filePath());
    ASSERT_TRUE(RecordFromJson(nlohmann::ordered_json::parse(file), *back));
    EXPECT_EQ(back->resources, inventory->data->resources);
}

TEST_F(ResourceRegistryTest, CollectingWithoutAnInventoryWarnsAndGrantsNothing) {
    LogCapture log;
    // No InventoryManager is created in this test, so the strategy is present but has nowhere to
    // put the amount.
    Def("Gem")->ExecuteCollect(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no resource inventory"));
    EXPECT_FALSE(log.Contains("Added"));
}

} // namespace
