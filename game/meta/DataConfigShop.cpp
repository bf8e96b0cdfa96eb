/*
 * Looks up shop offers and turns their stored settings into prices and reward lists.
 * DataConfigShop answers from lists by position or from maps by kind, and replaces a failed lookup
 * with a fallback instead of reporting it. PackIapData builds its rewards from plain amounts,
 * leaving out those below 1.
 */
#include "game/meta/DataConfigShop.h"

#include <charconv>

REGISTER_DATA_ASSET(DataConfigShop);
REGISTER_DATA_ASSET(PackIapData);

int PackInappInShop::Price() const {
    int value = 0;
    const char* first = InfoPack.DefaultPrice.data();
    const char* last = first + InfoPack.DefaultPrice.size();
    // The whole text must be digits with an optional minus: "250" gives 250 and "-3" gives 1,
    // while "4.99" stops at the point and gives 1000, as does an empty text.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return 1000;
    return value < 1 ? 1 : value; // a price is never free or negative
}

namespace {
const PackInappInShop& EmptyPack() {
    // Static, so the reference handed out stays valid after the call.
    static const PackInappInShop empty;
    return empty;
}
} // namespace

const PackInappInShop& DataConfigShop::GetPackCoinAt(int indexPack) const {
    if (PackCoinInShop.empty()) return EmptyPack();
    if (indexPack < 0 || static_cast<std::size_t>(indexPack) >= PackCoinInShop.size()) return PackCoinInShop[0];
    return PackCoinInShop[static_cast<std::size_t>(indexPack)];
}

AssetRef<Sprite> DataConfigShop::GetIconPackCoinAt(int indexPack) const {
    if (IconPackCoinInShop.empty()) return {};
    if (indexPack < 0 || static_cast<std::size_t>(indexPack) >= IconPackCoinInShop.size())
        return IconPackCoinInShop[0];
    return IconPackCoinInShop[static_cast<std::size_t>(indexPack)];
}

const PackInappInShop& DataConfigShop::GetPackComboAt(EPackCombo kind) const {
    auto it = packsCombo.find(kind);
    return it != packsCombo.end() ? it->second : PackStarterPack;
}

AssetRef<Sprite> DataConfigShop::GetIconComboAt(EPackCombo kind) const {
    auto it = iconCoin.find(kind);
    // No starter-pack fallback here, so a kind missing from both maps gets the starter pack with
    // an empty icon.
    return it != iconCoin.end() ? it->second : AssetRef<Sprite>();
}

std::vector<ItemPackage> PackIapData::GetBoosters() const {
    std::vector<ItemPackage> out;
    // Fixes the order of the result: amounts 2, 0, 1, 0 give two BOOSTER_1, then one BOOSTER_3.
    const std::pair<EItem, int> amounts[] = {{EItem::BOOSTER_1, packBoosterAmount},
                                             {EItem::BOOSTER_2, shuffleBoosterAmount},
                                             {EItem::BOOSTER_3, freezeBoosterAmount},
                                             {EItem::BOOSTER_4, magicBoosterAmount}};
    for (const auto& [type, amount] : amounts)
        if (amount >= 1) out.emplace_back(type, amount);
    return out;
}

std::vector<ItemPackage> PackIapData::GetPackRewardsCurrency() const {
    if (goldAmount > 0) return {ItemPackage(EItem::GOLD, goldAmount)};
    return {};
}

std::vector<ItemPackage> PackIapData::GetPackInfinityHeart() const {
    if (heartInfinityAmount > 0) return {ItemPackage(EItem::HEART_INFI, heartInfinityAmount)};
    return {};
}

std::vector<ItemPackage> PackIapData::GetPackReward() const {
    std::vector<ItemPackage> out = GetBoosters();
    // Rewards come out as boosters, gold, infinite hearts, then ad removal.
    for (auto part : {GetPackRewardsCurrency(), GetPackInfinityHeart()}) out.insert(out.end(), part.begin(), part.end());
    if (removeAdsAmount > 0) out.emplace_back(EItem::REMOVE_ADS, removeAdsAmount);
    return out;
}
