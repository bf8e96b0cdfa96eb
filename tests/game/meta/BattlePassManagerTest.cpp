// The battle pass record: claims kept once per list, every change saved, rewards granted.
#include "game/meta/BattlePassManager.h"
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/sdk/InventoryManager.h"

#include <fstream>

using namespace engine;

namespace {

// Returns the whole file as text. A file that can't be opened gives an empty string, so a missing
// save shows up as a failed comparison rather than an exception.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class BattlePassTest : public EngineTest {
protected:
    // Acts as a restart: the old manager is destroyed before a new one loads, so what the new one
    // holds comes from the save file and not from the previous object.
    BattlePassManager* Load() {
        if (manager) DestroyImmediate(manager->gameObject());
        manager = GameObject::Create("SDK")->AddComponent<BattlePassManager>();
        manager->Load();
        return manager;
    }
    std::filesystem::path File() const { return dataDir / "Battle_Pass_Manager_Data.json"; }

    BattlePassManager* manager = nullptr;
};

TEST_F(BattlePassTest, EveryChangeIsSavedAndReloads) {
    Load();
    EXPECT_EQ(ReadText(File()),
              "{\n  \"FreeMilestonesClaimed\": [],\n  \"PaidMilestonesClaimed\": [],\n"
              "  \"CurrentProgress\": 0,\n  \"CurrentMileStone\": 0,\n  \"IsPaided\": false\n}");
    // The second claim of 3 must leave the free list as it was, while the same number still goes
    // into the paid list. Claims keep the order they were made in, so the free list ends as 3, 1
    // and isn't sorted.
    manager->data->ClaimFreeMilestone(3);
    manager->data->ClaimFreeMilestone(3);
    manager->data->ClaimPaidMilestone(3);
    manager->data->ClaimFreeMilestone(1);
    EXPECT_EQ(manager->data->GetFreeMilestonesClaimed(), (std::vector<int>{3, 1}));
    EXPECT_EQ(manager->data->GetPaidMilestonesClaimed(), (std::vector<int>{3}));

    // Each step on its own reaches the file.
    const std::vector<std::pair<std::function<void(BattlePassManagerSOData&)>, const char*>> steps = {
        {[](BattlePassManagerSOData& d) { d.AddProgress(5); }, "\"CurrentProgress\": 5"},
        {[](BattlePassManagerSOData& d) { d.AddProgress(2); }, "\"CurrentProgress\": 7"},
        {[](BattlePassManagerSOData& d) { d.SetProgress(1); }, "\"CurrentProgress\": 1"},
        {[](BattlePassManagerSOData& d) { d.SetCurrentMilestone(4); }, "\"CurrentMileStone\": 4"},
        {[](BattlePassManagerSOData& d) { d.SetPaidStatus(true); }, "\"IsPaided\": true"},
    };
    // The steps build on one another: 5, then 5 + 2 = 7, then SetProgress replaces the sum with 1.
    // Reading the file after each step shows that the step saved by itself.
    for (const auto& [step, text] : steps) {
        step(*manager->data);
        EXPECT_NE(ReadText(File()).find(text), std::string::npos) << text;
    }

    Load();
    EXPECT_EQ(manager->data->GetFreeMilestonesClaimed(), (std::vector<int>{3, 1}));
    EXPECT_EQ(manager->data->GetCurrentMileStone(), 4);
    EXPECT_TRUE(manager->data->GetIsPaided());
    // The reloaded record saves too.
    manager->data->ClaimPaidMilestone(2);
    // The paid list was 3 and now gains 2. The free list holds 3, 1, so this text can only match
    // the paid one.
    EXPECT_NE(ReadText(File()).find("    3,\n    2\n"), std::string::npos);
}

TEST_F(BattlePassTest, MilestoneRewardsGoThroughTheirCollectStrategies) {
    testsupport::TempDir content;
    auto write = [&](const char* path, const char* text) { std::ofstream(content / path) << text; };
    write("catalog.json", R"({"Pass": {"kind": "asset", "path": "pass.json"},
        "Coin": {"kind": "asset", "path": "coin.json"}, "Gem": {"kind": "asset", "path": "gem.json"}})");
    write("pass.json", R"({"type": "DataBattlePass", "fields": {"rewards": [
        {"freeReward": "Coin", "paidReward": "Gem"}, {"freeReward": "Gem", "paidReward": null}]}})");
    write("coin.json", R"({"type": "ResourceDefinitionSO", "fields": {"resourceId": "Coin",
        "collectStrategy": "CurrencyCollect"}})");
    write("gem.json", R"({"type": "ResourceDefinitionSO", "fields": {"resourceId": "Gem",
        "collectStrategy": "InventoryCollect"}})");
    std::string error;
    ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;
    auto* pass = Assets::Load<DataBattlePass>("Pass");
    ASSERT_NE(pass, nullptr);
    ASSERT_EQ(pass->rewards.size(), 2u);

    auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
    inventory->InitData();
    // The first entry grants one Coin and one Gem and the second entry's free side another Gem,
    // which makes the Coin 1 and Gem 2 expected below.
    pass->rewards[0].ReciveAllReward();
    pass->rewards[1].ReciveFreeReward();
    // Capturing starts after the successful grants, so the warning must come from the null paid
    // reward.
    LogCapture log;
    pass->rewards[1].RecivePaidReward(); // none: warns, grants nothing
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "paid"));
    EXPECT_EQ(inventory->data->resources, (std::map<std::string, float>{{"Coin", 1}, {"Gem", 2}}));
}

} // namespace
