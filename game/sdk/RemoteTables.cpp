/*
 * Serves rewards, shop prices and merge rules from remote lists, with the baked lists as fallback.
 * Each calculation first tries to fill the table's cache, then picks an entry from whichever list
 * is in use. A filled cache is never refreshed, while an empty one is tried again on the next
 * call, so a remote text that arrives late is still picked up. GetReward and GetShopData only look
 * up and do not load.
 */
#include "game/sdk/RemoteTables.h"

#include "game/foundation/DebugCustom.h"
#include "game/foundation/HelperTool.h"
#include "game/sdk/FireBaseRemoteConfig.h"

#include <algorithm>

REGISTER_DATA_ASSET(RewardDatabase);
REGISTER_DATA_ASSET(MergeShopDatabase);
REGISTER_DATA_ASSET(LevelItemMergeRuleDatabase);

namespace {

// Fills an empty cache from the remote text; a text that does not read is logged once and left aside.
template <class Entry>
void LoadRemote(std::vector<Entry>& cache, std::string& rejectedText, const char* key, const char* tag,
                const char* unit) {
    engine::RunGuarded(std::string("[") + tag + "] remote load", [&] {
        if (!cache.empty()) return;
        std::string text = Kestro::SDK::FireBaseRemoteConfig::GetStringConfig(key, "");
        // Comparing with the refused text avoids parsing and logging the same bad text on every
        // lookup. A different text is tried again.
        if (text.empty() || text == rejectedText) return;
        remote_tables_detail::Wrapper<Entry> wrapper;
        std::string error;
        if (!HelperTool::TryJsonToObject(text, wrapper, &error)) {
            rejectedText = text;
            engine::Log::Error(std::string("[") + tag + "] remote \"" + key + "\" unreadable (" + error +
                               "); the baked list stays");
            return;
        }
        // A readable text without items leaves the cache empty, so the baked list stays in use.
        if (wrapper.items.empty()) return;
        cache = std::move(wrapper.items);
        DebugCustom::Log(std::string("<color=green>[") + tag + "] Cập nhật Remote thành công! Đã nạp " +
                         std::to_string(cache.size()) + " " + unit + " vào Cache.</color>");
    });
}

// The choice is between whole lists: remote entries replace the baked ones and are not merged with
// them. The result refers to one of the arguments, so it lives only as long as that list.
template <class Entry> const std::vector<Entry>& LookupList(const std::vector<Entry>& cache, const std::vector<Entry>& baked) {
    return cache.empty() ? baked : cache;
}

// The first entry whose `field` equals `value`, else the last; null for an empty list.
template <class Entry, class Field>
const Entry* FindOrLast(const std::vector<Entry>& list, Field Entry::*field, int value) {
    if (list.empty()) return nullptr;
    for (const Entry& entry : list)
        if (entry.*field == value) return &entry;
    // "Last" means the position in the list, not the highest value. With levels 1 to 10 in order,
    // level 12 gets the entry of level 10.
    return &list.back();
}

} // namespace

// ---- RewardDatabase

void RewardDatabase::ParseRemoteJson() {
    LoadRemote(runtimeRewardList, rejectedText, kRemoteKey, "RewardDatabase", "levels");
}

const RewardDatabase::RewardEntry* RewardDatabase::GetReward(int level) {
    const RewardEntry* entry = FindOrLast(LookupList(runtimeRewardList, rewardList), &RewardEntry::level, level);
    if (!entry) DebugCustom::LogError("[RewardDatabase] Cả dữ liệu Cache và dữ liệu Baked đều trống!");
    return entry;
}

float RewardDatabase::CalculateTotalReward(int level, bool isBaseOnMulti) {
    // Loading comes before the lookup because filling the cache can switch the list in use, and
    // the entry pointer must come from the final one.
    ParseRemoteJson();
    const RewardEntry* entry = GetReward(level);
    if (!entry) return static_cast<float>(coinBase);
    // With coinBase 100 and multiply 1.5 the result is 150. The other branch ignores coinBase and
    // returns the entry's own amount.
    return isBaseOnMulti ? entry->multiply * static_cast<float>(coinBase) : static_cast<float>(entry->coinNormal);
}

// ---- MergeShopDatabase

void MergeShopDatabase::ParseRemoteJson() {
    LoadRemote(runtimeShopList, rejectedText, kRemoteKey, "MergeShopDatabase", "merge shop");
}

const MergeShopDatabase::ShopEntry* MergeShopDatabase::GetShopData(int buy) {
    const ShopEntry* entry = FindOrLast(LookupList(runtimeShopList, shopList), &ShopEntry::buy, buy);
    if (!entry) DebugCustom::LogError("[MergeShopDatabase] Cả dữ liệu Cache và dữ liệu Baked đều trống!");
    return entry;
}

// Follows the same steps as the win reward, with the purchase number as the key. Purchases beyond
// the list keep the price of its last entry.
float MergeShopDatabase::CalculateTotalReward(int buy, bool isBaseOnMulti) {
    ParseRemoteJson();
    const ShopEntry* entry = GetShopData(buy);
    if (!entry) return static_cast<float>(coinBase);
    return isBaseOnMulti ? entry->multiply * static_cast<float>(coinBase) : entry->coinNormal;
}

// ---- LevelItemMergeRuleDatabase

void LevelItemMergeRuleDatabase::ParseRemoteJson() {
    LoadRemote(runtimeRules, rejectedText, kRemoteKey, "merge_item_rule", "rule shop");
}

// Picks by position, unlike the other two tables, so the order of the rules matters. The rule is
// returned by value and stays valid after the list changes.
LevelItemMergeRuleDatabase::ItemMergeRule LevelItemMergeRuleDatabase::GetCurrentRule(int currentLevelItem) {
    ParseRemoteJson();
    const std::vector<ItemMergeRule>& list = LookupList(runtimeRules, rules);
    if (list.empty()) {
        DebugCustom::LogError("[merge_item_rule] Cả dữ liệu Cache và dữ liệu Baked đều trống!");
        return ItemMergeRule{};
    }
    const long long last = static_cast<long long>(list.size()) - 1;
    // With 10 rules, level 12 gives index 11, clamped to 9, so rule 10 is used; level 0 gives -1,
    // clamped to 0, so rule 1 is used. Both log a warning. The 64-bit type keeps the subtraction
    // from overflowing for the smallest int.
    const long long index = std::clamp(static_cast<long long>(currentLevelItem) - 1, 0LL, last);
    if (index != static_cast<long long>(currentLevelItem) - 1)
        DebugCustom::LogWarning("[merge_item_rule] weapon level", currentLevelItem, "outside the rules; using rule",
                                index + 1);
    return list[static_cast<std::size_t>(index)];
}
