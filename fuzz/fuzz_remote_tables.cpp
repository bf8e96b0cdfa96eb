// Remote texts of the economy tables and of the booster rules, read as the game reads them
// (HelperTool::TryJsonToObject into the table's wrapper or the rule's record), then looked up.
#include "FuzzSupport.h"
#include "game/foundation/HelperTool.h"
#include "game/meta/BoosterManager.h"
#include "game/sdk/RemoteTables.h"

#include <climits>

namespace {
// Lookup arguments: both ends of int, the values around 0, and a few ordinary ones.
constexpr int kProbes[] = {INT_MIN, -1, 0, 1, 2, 7, 100, INT_MAX};
} // namespace

// One text is tried as each record in turn. A text that does not parse as one table skips only
// that table's lookups, and the booster check at the end runs either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    const std::string text = fuzz::Text(data, size);

    RewardDatabase::Wrapper rewards;
    // Only a list that parsed and has entries is copied into a table and probed.
    if (HelperTool::TryJsonToObject(text, rewards) && !rewards.items.empty()) {
        RewardDatabase table;
        table.runtimeRewardList = rewards.items;
        for (int level : kProbes) {
            table.CalculateTotalReward(level, true);
            table.CalculateTotalReward(level, false);
        }
    }
    MergeShopDatabase::Wrapper shop;
    if (HelperTool::TryJsonToObject(text, shop) && !shop.items.empty()) {
        MergeShopDatabase table;
        table.runtimeShopList = shop.items;
        for (int buy : kProbes) {
            table.CalculateTotalReward(buy, true);
            table.CalculateTotalReward(buy, false);
        }
    }
    LevelItemMergeRuleDatabase::Wrapper rules;
    if (HelperTool::TryJsonToObject(text, rules) && !rules.items.empty()) {
        LevelItemMergeRuleDatabase table;
        table.runtimeRules = rules.items;
        for (int level : kProbes)
            table.GetCurrentRule(level);
    }

    auto* boosters = engine::GameObject::Create("BoosterManager")->AddComponent<BoosterManager>();
    // Both results are ignored on purpose of the check below: whether or not the text fitted these
    // records, the manager must still give a usable price.
    HelperTool::TryJsonToObject(text, boosters->config);
    HelperTool::TryJsonToObject(text, boosters->configPriceBooster);
    // GOLD goes through the same lookup as the four BOOSTER items, so its price too must be at
    // least 1.
    for (EItem booster : {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::BOOSTER_4, EItem::GOLD})
        if (boosters->GetPriceBooster(booster) < 1) fuzz::Fail("a booster price below 1");
    return 0;
}
