#pragma once
// Economy tables tuned remotely: win rewards, merge-shop prices and the merge shop's weapon levels. Each
// has a baked list (edited in the asset) and a run-time cache filled once from a remote JSON text;
// lookups use the cache when it holds entries, else the baked list.
#include "engine/content/Content.h"
#include "game/Common.h"

#include <string>
#include <vector>

// Remote values of one table: the key, the last text refused (so a bad text is reported once) and the
// parse of a JSON text shaped {"items":[...]}.
namespace remote_tables_detail {
template <class Entry> struct Wrapper {
    std::vector<Entry> items;
    void Visit(Archive& a) { a("items", items); }
};
} // namespace remote_tables_detail

class RewardDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(RewardDatabase)
    static constexpr const char* kKey = "RewardDatabase";
    static constexpr const char* kRemoteKey = "reward_config_json";

    struct RewardEntry {
        int level = 0;
        float multiply = 1.0f;
        int coinNormal = 0;
        void Visit(Archive& a) {
            a("level", level);
            a("multiply", multiply);
            a("coinNormal", coinNormal);
        }
    };
    using Wrapper = remote_tables_detail::Wrapper<RewardEntry>;

    std::vector<RewardEntry> rewardList;
    int coinBase = 100;
    std::vector<RewardEntry> runtimeRewardList; // not saved; empty at load

    void Visit(Archive& a) override {
        a("rewardList", rewardList);
        a("coinBase", coinBase);
    }

    // The win reward of `level`: multiply x coinBase, or coinNormal; coinBase when both lists are empty.
    float CalculateTotalReward(int level, bool isBaseOnMulti);
    // The entry of `level`, else the last one; null when both lists are empty. Valid until the next lookup.
    const RewardEntry* GetReward(int level);
    void InitializeRemoteConfig() { ParseRemoteJson(); }
    // Fills the cache from the remote text at most once per run; a malformed text is logged once.
    void ParseRemoteJson();

private:
    std::string rejectedText;
};

class MergeShopDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(MergeShopDatabase)
    static constexpr const char* kKey = "MergeShopDatabase";
    static constexpr const char* kRemoteKey = "merge_shop_config_json";

    struct ShopEntry {
        int buy = 0; // purchase number, from 1
        float multiply = 1.0f;
        float coinNormal = 0.0f;
        void Visit(Archive& a) {
            a("buy", buy);
            a("multiply", multiply);
            a("coinNormal", coinNormal);
        }
    };
    using Wrapper = remote_tables_detail::Wrapper<ShopEntry>;

    std::vector<ShopEntry> shopList;
    int coinBase = 100;
    std::vector<ShopEntry> runtimeShopList; // not saved; empty at load

    void Visit(Archive& a) override {
        a("shopList", shopList);
        a("coinBase", coinBase);
    }

    // The price of purchase number `buy`: multiply x coinBase, or coinNormal; coinBase when both lists
    // are empty.
    float CalculateTotalReward(int buy, bool isBaseOnMulti);
    // The entry of `buy`, else the last one; null when both lists are empty. Valid until the next lookup.
    const ShopEntry* GetShopData(int buy);
    void InitializeRemoteConfig() { ParseRemoteJson(); }
    void ParseRemoteJson();

private:
    std::string rejectedText;
};

class LevelItemMergeRuleDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(LevelItemMergeRuleDatabase)
    static constexpr const char* kKey = "LevelItemMergeRuleDatabase";
    static constexpr const char* kRemoteKey = "merge_item_rule_json";

    struct ItemMergeRule {
        int levelCoinShop = 1; // weapon level sold for gold
        int levelAdsShop = 1;  // weapon level given for an ad
        void Visit(Archive& a) {
            a("levelCoinShop", levelCoinShop);
            a("levelAdsShop", levelAdsShop);
        }
    };
    using Wrapper = remote_tables_detail::Wrapper<ItemMergeRule>;

    std::vector<ItemMergeRule> rules;
    std::vector<ItemMergeRule> runtimeRules; // not saved; empty at load

    void Visit(Archive& a) override { a("rules", rules); }

    // Entry (currentLevelItem - 1), the position clamped to the list; {1, 1} when both lists are empty.
    ItemMergeRule GetCurrentRule(int currentLevelItem);
    void InitializeRemoteConfig() { ParseRemoteJson(); }
    void ParseRemoteJson();

private:
    std::string rejectedText;
};
