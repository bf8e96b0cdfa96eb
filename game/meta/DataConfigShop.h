/*
 * Holds the shop's offers in two forms. DataConfigShop keeps PackInappInShop entries, each joining
 * a product record to a Package that works out the rewards, and finds them by list position or by
 * EPackCombo. PackIapData describes one offer by bare amounts and assembles the reward entries
 * itself on request. The Visit methods pass each field to the archive under a text key, nested
 * records included, so those keys must go on matching the stored data.
 */
#pragma once
// The shop's offers: product ids, names, default prices, rewards and icons.
#include "engine/render/Texture.h"
#include "game/Common.h"
#include "game/meta/Package.h"

#include <map>
#include <string>
#include <vector>

// The key of both packsCombo and iconCoin; a kind needs an entry in each to have its own pack and
// icon.
enum class EPackCombo : int {
    boost_bundle = 0,
    mega_bundle = 1,
    ultra_bundle = 2,
    epic_bundle = 3,
    legend_bundle = 4,
};

template <> struct engine::EnumNames<EPackCombo> {
    // Each kind has one row whose text equals its identifier; a new kind needs a row too.
    static constexpr std::pair<EPackCombo, const char*> table[] = {
        {EPackCombo::boost_bundle, "boost_bundle"}, {EPackCombo::mega_bundle, "mega_bundle"},
        {EPackCombo::ultra_bundle, "ultra_bundle"}, {EPackCombo::epic_bundle, "epic_bundle"},
        {EPackCombo::legend_bundle, "legend_bundle"},
    };
};

struct PackInapp {
    std::string ProductID;
    // Kept as text; PackInappInShop::Price reads it only as a whole number, so a decimal such as
    // "4.99" counts as 1000.
    std::string DefaultPrice;
    std::string NamePack;

    void Visit(Archive& a) {
        a("ProductID", ProductID);
        a("DefaultPrice", DefaultPrice);
        a("NamePack", NamePack);
    }
};

struct PackInappInShop {
    // Not used by GetPackCoinAt, which goes by the position in the list.
    int index = 0;
    PackInapp InfoPack;
    Package rewards;

    // The three reward getters pass straight through to rewards, so the rules on what is listed
    // belong to Package.
    std::vector<ItemPackage> GetPackReward() const { return rewards.GetAvaiablePackages(); }
    std::vector<ItemPackage> GetPackRewardsBooster() const { return rewards.GetPackRewardsBooster(); }
    std::vector<ItemPackage> GetPackRewardsCurrency() const { return rewards.GetPackRewardsCurrency(); }
    // DefaultPrice as a whole number (at least 1), or 1000 when it is not one.
    int Price() const;

    void Visit(Archive& a) {
        a("index", index);
        a("InfoPack", InfoPack);
        a("rewards", rewards);
    }
};

class DataConfigShop : public DataAsset {
public:
    DATA_ASSET_TYPE(DataConfigShop)
    static constexpr const char* kKey = "DataConfigShop";

    PackInappInShop PackRemoveAds;
    PackInappInShop PackRemoveAdsPack;
    PackInappInShop PackRemoveAdsBundle;
    PackInappInShop PackRemoveAdsBundleV2;
    // Doubles as the answer of GetPackComboAt for a kind without an entry, so changing it also
    // changes what such kinds offer.
    PackInappInShop PackStarterPack;
    std::vector<PackInappInShop> PackOffer;
    std::map<EPackCombo, PackInappInShop> packsCombo;
    // Matched with IconPackCoinInShop by position alone; insert, remove or reorder entries in both
    // lists together, or packs show another pack's icon.
    std::vector<PackInappInShop> PackCoinInShop;
    std::vector<AssetRef<Sprite>> IconPackCoinInShop;
    // Keyed by combo kind, not by coin pack; the coin packs' icons are in the list above.
    std::map<EPackCombo, AssetRef<Sprite>> iconCoin;

    // Entry 0 for an index out of range (null / empty pack when the list is empty).
    const PackInappInShop& GetPackCoinAt(int indexPack) const;
    AssetRef<Sprite> GetIconPackCoinAt(int indexPack) const;
    // PackStarterPack when the map lacks the kind.
    const PackInappInShop& GetPackComboAt(EPackCombo kind) const;
    // An empty reference when the map lacks the kind.
    AssetRef<Sprite> GetIconComboAt(EPackCombo kind) const;

    void Visit(Archive& a) override {
        a("PackRemoveAds", PackRemoveAds);
        a("PackRemoveAdsPack", PackRemoveAdsPack);
        a("PackRemoveAdsBundle", PackRemoveAdsBundle);
        a("PackRemoveAdsBundleV2", PackRemoveAdsBundleV2);
        a("PackStarterPack", PackStarterPack);
        a("PackOffer", PackOffer);
        a("packsCombo", packsCombo);
        a("PackCoinInShop", PackCoinInShop);
        a("IconPackCoinInShop", IconPackCoinInShop);
        a("iconCoin", iconCoin);
    }
};

// Kinds of the multi-pack template; the names make the limited-purchase counter keys.
enum class TypePack : int {
    // Numbered on its own, with no link to the EPackCombo values.
    Limit = 0,
    NoAds = 1,
    NoAdsVip = 2,
    WeekendPack = 3,
    HolidayPack = 4,
    SeasonPack = 5,
    WelcomePack = 6,
    ComebackPack = 7,
    VipPack = 8,
    RevivePack = 9,
    BoosterPack = 10,
};

template <> struct engine::EnumNames<TypePack> {
    // One row for each TypePack value, with the identifier as its text.
    static constexpr std::pair<TypePack, const char*> table[] = {
        {TypePack::Limit, "Limit"},           {TypePack::NoAds, "NoAds"},
        {TypePack::NoAdsVip, "NoAdsVip"},     {TypePack::WeekendPack, "WeekendPack"},
        {TypePack::HolidayPack, "HolidayPack"}, {TypePack::SeasonPack, "SeasonPack"},
        {TypePack::WelcomePack, "WelcomePack"}, {TypePack::ComebackPack, "ComebackPack"},
        {TypePack::VipPack, "VipPack"},       {TypePack::RevivePack, "RevivePack"},
        {TypePack::BoosterPack, "BoosterPack"},
    };
};

// The multi-pack template's offer.
class PackIapData : public DataAsset {
public:
    DATA_ASSET_TYPE(PackIapData)

    std::string packName;
    std::string productId;
    // A number here, unlike the text in PackInapp, so the parsing and the 1000 fallback of Price
    // do not apply.
    float packPrice = 0;
    // For this and the amounts below, zero or less means the reward is left out of the lists.
    int goldAmount = 0;
    int packBoosterAmount = 0;
    int shuffleBoosterAmount = 0;
    int freezeBoosterAmount = 0;
    int magicBoosterAmount = 0;
    // Minutes, the unit of EItem::HEART_INFI.
    int heartInfinityAmount = 0;
    int removeAdsAmount = 0;

    std::vector<ItemPackage> GetBoosters() const;
    std::vector<ItemPackage> GetPackRewardsCurrency() const;
    std::vector<ItemPackage> GetPackInfinityHeart() const;
    // The other three lists joined, plus ad removal; built anew on each call, so a caller may
    // change its copy freely.
    std::vector<ItemPackage> GetPackReward() const;

    void Visit(Archive& a) override {
        a("packName", packName);
        a("productId", productId);
        a("packPrice", packPrice);
        a("goldAmount", goldAmount);
        a("packBoosterAmount", packBoosterAmount);
        a("shuffleBoosterAmount", shuffleBoosterAmount);
        a("freezeBoosterAmount", freezeBoosterAmount);
        a("magicBoosterAmount", magicBoosterAmount);
        a("heartInfinityAmount", heartInfinityAmount);
        a("removeAdsAmount", removeAdsAmount);
    }
};
