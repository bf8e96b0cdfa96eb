// The resource inventory: amounts that never fall below zero, and the saved file.
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/sdk/InventoryManager.h"

#include <fstream>

using namespace engine;

namespace {

// Reads the raw stream buffer, so spaces and line breaks come back unchanged and the exact-text
// comparisons see the real layout. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(InventoryManagerDataTest, AmountsAddUpAndNeverStayBelowZero) {
    struct Case {
        std::vector<float> adds;
        float expected;
    } cases[] = {
        {{10, -25}, 0}, {{5, 2.5f}, 7.5f}, {{-3}, 0}, {{0}, 0}, {{4, -4}, 0}, {{-5, 3}, 3}, {{1, -0.5f, 2}, 2.5f},
    };
    // The floor applies after each add, not to the final sum: -5 then 3 ends at 3, while flooring
    // the sum of -2 would give 0. A fresh record per case keeps amounts from carrying over.
    for (const auto& c : cases) {
        auto record = ManagerData::Create<InventoryManagerData>();
        for (float v : c.adds)
            record->AddResource("Coin", v);
        // Comparing the whole map also checks that an amount of 0 keeps its key instead of being
        // erased.
        EXPECT_EQ(record->resources, (std::map<std::string, float>{{"Coin", c.expected}}))
            << "after " << c.adds.size() << " adds ending with " << c.adds.back();
    }
}

TEST(ExampleManagerDataTest, StartsAsDefaultUnderItsMemberName) {
    auto record = ManagerData::Create<ExampleManagerData>();
    EXPECT_EQ(RecordToJson(*record).dump(), R"({"name_Item":"default"})");
}

class InventoryManagerTest : public EngineTest {
protected:
    InventoryManager* Make() { return GameObject::Create("SDK")->AddComponent<InventoryManager>(); }
    std::filesystem::path File() const { return dataDir / "Inventory_Manager_Data.json"; }
};

TEST_F(InventoryManagerTest, EachGrantSavesTheWholeFile) {
    InventoryManager* inventory = Make();
    inventory->InitData();
    EXPECT_EQ(inventory->filePath(), File());
    // InitData alone writes the file, even with no amounts in it.
    EXPECT_EQ(ReadText(File()), "{\n  \"resources\": {}\n}");
    inventory->ReceiveResource(ResourceID::Coin, 25);
    EXPECT_EQ(ReadText(File()), "{\n  \"resources\": {\n    \"Coin\": 25.0\n  }\n}");
    inventory->ReceiveResource(ResourceID::Gem, 3);
    // Coin stands at 25, so taking 30 stops at 0.0 and the entry stays in the file beside Gem.
    inventory->ReceiveResource(ResourceID::Coin, -30);
    EXPECT_EQ(ReadText(File()), "{\n  \"resources\": {\n    \"Coin\": 0.0,\n    \"Gem\": 3.0\n  }\n}");
}

TEST_F(InventoryManagerTest, GrantsAreKeyedByValueNameOrDefinitionId) {
    InventoryManager* inventory = Make();
    inventory->InitData();
    ResourceDefinitionSO spaced;
    spaced.resourceId = "Co in";
    inventory->ReceiveResource(ResourceID::None, 1);
    // A value without a name is keyed by its number, "9"; None is an ordinary key, and a
    // definition's id is used with its space kept.
    inventory->ReceiveResource(ResourceID{9}, 2);
    inventory->ReceiveResource(spaced, 4);
    EXPECT_EQ(inventory->data->resources, (std::map<std::string, float>{{"9", 2}, {"Co in", 4}, {"None", 1}}));
}

TEST_F(InventoryManagerTest, SavedAmountsAreLoadedOnTheNextRun) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before InitData reads it.
    std::ofstream(File()) << R"({"resources": {"Coin": 25.0}})";
    InventoryManager* inventory = Make();
    inventory->InitData();
    inventory->ReceiveResource(ResourceID::Coin, 5);
    // The reset plays the part of a restart. The data folder must be named again before the second
    // manager starts, so that it finds the same file: 25 loaded plus 5 granted gives 30.
    Engine::Reset();
    Runtime::UseDataFolder(dataDir.Path());
    InventoryManager* again = Make();
    again->InitData();
    EXPECT_EQ(again->data->resources, (std::map<std::string, float>{{"Coin", 30}}));
}

TEST_F(InventoryManagerTest, GrantBeforeInitDataIsRefusedWithAnError) {
    InventoryManager* inventory = Make();
    LogCapture log;
    // Without InitData there is no record to add to: the grant must neither create one nor write a
    // file over saved amounts.
    inventory->ReceiveResource(ResourceID::Coin, 5);
    EXPECT_EQ(inventory->data, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Inventory_Manager_Data error"));
    EXPECT_FALSE(std::filesystem::exists(File()));
}

} // namespace
