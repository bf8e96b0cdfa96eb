/*
 * Declares the shop's offer widgets as a small hierarchy: ShopPack holds the product id, the price
 * and name texts and the overridable steps InitPack, InitPrice, BuyPack and OnRewared, and the
 * subclasses add their own data, reward views and LoadData. Subclasses that carry rewards override
 * OnRewared, with Grant and FillCells as shared helpers. The price refresh belongs to the base,
 * which stops it when a pack is disabled or destroyed. Two static-only classes at the end keep
 * state that is tied to no widget: the starter pack's bought flag and the free coin packs'
 * counters.
 */
#pragma once
// Purchasable offers on screen: each pack binds one store product, shows its name and price, buys it
// and grants its rewards on success.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Common.h"
#include "game/meta/DataConfigShop.h"
#include "game/meta/UIResourceItem.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestro::Monetization::Iap {
struct ProductInfo;
}

class ShopPack : public Behaviour {
public:
    COMPONENT_TYPE(ShopPack)

    Ref<Text> price;
    Ref<Text> namePack;
    std::string productID;
    bool IsShop = true;
    bool InitReloadPrice = false;
    std::string defaultPrice;

    void SetIsShop(bool value) { IsShop = value; }

    // The parameter defaultPrice hides the member of the same name, so the body reaches the member
    // only through this->defaultPrice. Default arguments follow the static type of the caller's
    // pointer, so an override should repeat the same defaults.
    virtual void InitPack(const std::string& idProduct, const std::string& name,
                          const std::string& defaultPrice = "", const std::string& placement = "");
    virtual void InitPrice();
    virtual void BuyPack();
    // PackAdsNormal does not override this, so a change to the base version reaches that pack
    // directly.
    virtual void OnRewared();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { StopPriceRefresh(); }
    void OnDestroy() override { StopPriceRefresh(); }
    // Grants every entry in order through the player data.
    static void Grant(const std::vector<ItemPackage>& rewards);
    // Fills booster cells in order, the heart cell and the coin text from a pack's rewards.
    static void FillCells(const PackInappInShop& pack, const std::vector<Ref<UIResourceItem>>& boosterCells,
                          UIResourceItem* heartCell, Text* coinText);

private:
    // Called from both OnDisable and OnDestroy, so it can run twice for one pack or when no
    // refresh is going.
    void StopPriceRefresh();
    EventToken priceToken = 0;
};

class PackCoinInShop : public ShopPack {
public:
    COMPONENT_TYPE(PackCoinInShop)

    int indexPack = 0;
    PackInappInShop pack;
    Ref<Text> txtQuantityRewardCoin;
    Ref<Image> iconCoin;
    Ref<GameObject> objPopular;
    Ref<GameObject> objBestValue;
    bool isInit = false;

    // UIShop pairs positions in packCoinInShops with these indexes, so its first cell is index 0.
    void LoadData(int index);
    void OnRewared() override;
    void Visit(Archive& a) override;
};

// The booster cells, heart cell and coin text are the three targets that FillCells takes. UIShop
// keeps these packs in a map keyed by EPackCombo, the same type LoadData receives.
class PackCombo : public ShopPack {
public:
    COMPONENT_TYPE(PackCombo)

    EPackCombo ePack = EPackCombo::boost_bundle;
    PackInappInShop pack;
    std::vector<Ref<UIResourceItem>> lstRewardsBooster;
    Ref<UIResourceItem> rwHeart;
    Ref<Text> txtQuantityRewardCoin;
    Ref<Image> iconCoin;

    void LoadData(EPackCombo kind);
    void OnRewared() override;
    void Visit(Archive& a) override;
};

class StarterPack : public ShopPack {
public:
    COMPONENT_TYPE(StarterPack)

    PackInappInShop pack;
    std::vector<Ref<UIResourceItem>> lstRewardsBooster;
    Ref<UIResourceItem> rwHeart;
    Ref<Text> txtQuantityRewardCoin;

    void LoadData();
    void OnRewared() override;
    void Visit(Archive& a) override;
};

class PackAdsBundle : public ShopPack {
public:
    COMPONENT_TYPE(PackAdsBundle)
    static constexpr const char* PRODUCT_NO_ADS_BUNDLE = "no_ads_bundle";

    PackInappInShop pack;
    std::vector<Ref<UIResourceItem>> lstRewards;

    void LoadData();
    void OnRewared() override;
    void Visit(Archive& a) override;
};

// Has no reward cells and no OnRewared of its own: success goes through ShopPack::OnRewared.
class PackAdsNormal : public ShopPack {
public:
    COMPONENT_TYPE(PackAdsNormal)

    PackInappInShop pack;

    void LoadData();
    void Visit(Archive& a) override;
};

class MultiPack : public ShopPack {
public:
    COMPONENT_TYPE(MultiPack)
    static constexpr const char* KEY_LIMITED = "save_pack_limited_shop_";

    TypePack typePack = TypePack::Limit;
    bool isShow = true;
    // A Ref to the data, where the other packs hold their record by value; get() can return null,
    // so test it before use.
    Ref<PackIapData> pack;
    bool isLimit = false;
    int quantityLimited = 0;
    Ref<Text> txtCurrency;
    Ref<Text> txtInfinityHeart;
    bool isPopular = false;
    Ref<GameObject> tagPopular;

    void LoadData(PackIapData* data);
    bool IsShow() const { return isShow; }
    TypePack GetTypePack() const { return typePack; }
    void OnRewared() override;
    void Show() {}
    static void ReceiveAndShowRewardBasePackage(const std::vector<ItemPackage>& packages,
                                                const Vector3& coinFlyPos = Vector3());
    static void ShowRewardBasePackage(const std::vector<ItemPackage>&) {}
    void Visit(Archive& a) override;
};

// Static only, so the flag can be read or set without a StarterPack on screen.
class StarterPackController {
public:
    static constexpr const char* KEY = "is_buy_starter_pack";
    static bool IsBoughtPack();
    // Saved at once; true raises FlowEvents::EV_BUY_STARTER_PACK.
    static void SetBoughtPack(bool isbought);
};

// Free coin packs (no caller in the game).
class InfoPackCoinFree {
public:
    static constexpr const char* KEY_COUNT = "count_buy_coin_free";
    static constexpr const char* KEY_TIME_NEXT = "time_next_pack_coin";
    static constexpr int QUANTITY_MAX_TURN_BUY_COIN = 3;
    static constexpr int QUANTITY_MINUTE_PER_PACK = 5;
    // Starts empty, and calling an empty std::function throws std::bad_function_call, so test it
    // first.
    static inline std::function<void()> BUY_PACK_COIN_FREE;

    static int CountBoughtPackToDay();
    static bool IsBoughtPackToDay();
    static void SetCountBoughtPackToDay(int count);
    static void ResetCountBoughtPackToDay();
    static void BuyPackToDay();
    static std::int64_t TimeNextPack();
    static std::string GetStringTurn();
    static void SetNextTime() {}

private:
    // The callback is static and outlives the object that set it; the reset drops it together with
    // whatever it captured.
    static inline StaticReset resetCallback{[] { BUY_PACK_COIN_FREE = nullptr; }};
};
