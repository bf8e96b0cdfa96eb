// Shop packs over the purchase controller and the local store: what each kind shows and grants on a
// successful purchase, refusals, one-time grants and their flags, and a pack that changed product.
#include "game/meta/ShopPack.h"
#include "StoreRunTest.h"
#include "engine/content/Catalog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/meta/BoosterManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/DataSystem.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"

#include <string>
#include <vector>

using Kestro::SDK::KestroSDKManager;

namespace {


// Drives shop pack views through purchases against the local store. LoadData binds a view to a
// product, BuyPack sends the request, and the answer that arrives some frames later grants goods,
// which the tests read back from PlayerData and the saved flags. SetUp boots the game with the
// store's answers already scripted, so a test only has to build its view. Make and Cell build
// views in code with a few text labels, and tests that check more attach those objects before
// LoadData fills them. Checks on a grant belong after Buy, which also runs the frames the answer
// needs.
class ShopPackTest : public StoreRunTest {
protected:
    void SetUp() override {
        StoreRunTest::SetUp();
        // Products absent from this script succeed, so coin_pack_2 is the one purchase here that
        // ends in a cancellation.
        BootToReadyStore({{"coin_pack_2", "cancel"}});
        // The handler writes to the fixture's counter, which lets a test tell one raised event
        // from several.
        GameManager::EV_BUY_STARTER_PACK.Add([this] { ++starterEvents; });
    }
    // Gives the pack its price and name labels as separate objects, because a component made in
    // code has no prefab to bind them. Fields that belong to one kind of pack are left to the
    // caller.
    template <class P> static P* Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* pack = go->AddComponent<P>();
        pack->price = GameObject::Create(name + " Price")->AddComponent<Text>();
        pack->namePack = GameObject::Create(name + " Name")->AddComponent<Text>();
        return pack;
    }
    static UIResourceItem* Cell(const std::string& name) {
        auto* cell = GameObject::Create(name)->AddComponent<UIResourceItem>();
        cell->txtQuantityLarge = GameObject::Create(name + " Quantity")->AddComponent<Text>();
        return cell;
    }
    // The store is set to answer after kLatency = 2 frames, so 2 + 2 = 4 frames leave a margin for
    // the answer and the grant to finish before the caller checks.
    void Buy(ShopPack* pack) {
        pack->BuyPack();
        Frames(kLatency + 2);
    }
    static std::int64_t Count(EItem type) { return PlayerData::Instance()->GetItem(type).quantity(); }

    int starterEvents = 0;
};

TEST_F(ShopPackTest, CoinPacksShowTheirIndexMarksAndGrantTheirCoins) {
    struct Case {
        int index;
        const char* product;
        bool popular, bestValue;
        const char* coins;
    };
    // One view goes through all the rows in turn, so a mark switched on by index 3 must be
    // switched off again by index 5. Index 9 is expected to show the same pack as index 0.
    const Case cases[] = {{0, "coin_pack_1", false, false, "500"},
                          {3, "coin_pack_4", true, false, "6500"},
                          {5, "coin_pack_6", false, true, "40000"},
                          {9, "coin_pack_1", false, false, "500"}};
    auto* pack = Make<PackCoinInShop>("Coins");
    pack->txtQuantityRewardCoin = GameObject::Create("Coin Count")->AddComponent<Text>();
    pack->objPopular = GameObject::Create("Popular");
    pack->objBestValue = GameObject::Create("Best");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        pack->LoadData(c.index);
        EXPECT_EQ(pack->productID, c.product);
        EXPECT_EQ(pack->objPopular->activeSelf(), c.popular);
        EXPECT_EQ(pack->objBestValue->activeSelf(), c.bestValue);
        EXPECT_EQ(pack->txtQuantityRewardCoin->text(), c.coins);
        // The prefix "coin_pack_" is 10 characters long, so substr(10) turns "coin_pack_4" into
        // "4" and the expected name is "Coin Pack 4".
        EXPECT_EQ(pack->namePack->text(), std::string("Coin Pack ") + std::string(c.product).substr(10));
        EXPECT_FALSE(pack->price->text().empty());
    }
    // The loop left the view on coin_pack_1, so it is bound again to index 3, whose 6500 coins are
    // then the whole balance.
    pack->LoadData(3);
    Buy(pack);
    EXPECT_EQ(PlayerData::Instance()->gold(), 6500);
}

TEST_F(ShopPackTest, APackListensForStorePricesOncePerActivation) {
    auto* pack = Make<PackAdsNormal>("No Ads");
    const std::size_t before = Store()->onIapInitialized.Count();
    pack->LoadData();
    pack->LoadData();
    // Two loads add one listener, not two; otherwise every reload of the shop would stack another
    // price refresh.
    EXPECT_EQ(Store()->onIapInitialized.Count(), before + 1);
    EXPECT_EQ(pack->productID, "no_ads");
    // The label is overwritten first, so the price found after the event must have been written by
    // the pack's listener and not left over from LoadData.
    pack->price->SetText("");
    Store()->onIapInitialized.Invoke();
    EXPECT_EQ(pack->price->text(), Store()->GetLocalizedPrice("no_ads"));
    pack->gameObject()->SetActive(false);
    EXPECT_EQ(Store()->onIapInitialized.Count(), before);
    // The flag drops together with the listener, so it agrees with the store's listener count
    // while the pack is inactive.
    EXPECT_FALSE(pack->InitReloadPrice);
}

TEST_F(ShopPackTest, ACancelledPurchaseGrantsNothing) {
    auto* pack = Make<PackCoinInShop>("Coins");
    pack->LoadData(1); // coin_pack_2, cancelled by the store
    Buy(pack);
    EXPECT_EQ(PlayerData::Instance()->gold(), 0);
    // Zero gold alone could also mean that the answer is still on its way; this shows that the
    // request has ended.
    EXPECT_FALSE(Store()->isPurchasing());
}

TEST_F(ShopPackTest, APackReboundBeforeTheAnswerGrantsNothingAndTheGoodsWait) {
    auto* pack = Make<PackCoinInShop>("Coins");
    pack->LoadData(0);
    pack->BuyPack();
    pack->LoadData(4); // the shop reloaded: this view now sells coin_pack_5
    engine::LogCapture log;
    Frames(kLatency + 2);
    EXPECT_EQ(PlayerData::Instance()->gold(), 0);
    // The paid product is kept under its own id, coin_pack_1, although the view that asked for it
    // now shows coin_pack_5.
    EXPECT_EQ(Store()->PendingPurchases(), std::vector<std::string>{"coin_pack_1"});
    // The next request for the product paid for receives it.
    pack->LoadData(0);
    Buy(pack);
    // Exactly 500, not 1000: the waiting purchase and the new request end in a single grant.
    EXPECT_EQ(PlayerData::Instance()->gold(), 500);
    EXPECT_TRUE(Store()->PendingPurchases().empty());
}

TEST_F(ShopPackTest, CombosFillTheirCellsAndGrantEveryReward) {
    auto* pack = Make<PackCombo>("Combo");
    // Three cells for a bundle with one booster entry, so the first is filled and the second shows
    // that spare cells stay blank.
    pack->lstRewardsBooster = {Cell("B1"), Cell("B2"), Cell("B3")};
    pack->rwHeart = Cell("Heart");
    pack->txtQuantityRewardCoin = GameObject::Create("Coin Count")->AddComponent<Text>();
    pack->LoadData(EPackCombo::epic_bundle);
    EXPECT_EQ(pack->productID, "epic_bundle");
    EXPECT_EQ(pack->lstRewardsBooster[0]->txtQuantityLarge->text(), "x15");
    EXPECT_EQ(pack->lstRewardsBooster[1]->txtQuantityLarge->text(), ""); // one booster entry only
    // The heart reward is counted in minutes and shown in hours: the 180 reported to the listener
    // below reads as 180 / 60 = "3h".
    EXPECT_EQ(pack->rwHeart->txtQuantityLarge->text(), "3h");
    EXPECT_EQ(pack->txtQuantityRewardCoin->text(), "15000");
    std::vector<int> hearts;
    PlayerData::OnAddInfiniteHeart.Add([&](int m) { hearts.push_back(m); });
    Buy(pack);
    EXPECT_EQ(Count(EItem::GOLD), 15000);
    EXPECT_EQ(Count(EItem::BOOSTER_3), 15);
    EXPECT_EQ(hearts, std::vector<int>{180});
}

TEST_F(ShopPackTest, TheStarterPackGrantsOnceSavesItsFlagAndHides) {
    auto* pack = Make<StarterPack>("Starter");
    pack->LoadData();
    // Checked before buying, so that the flag found set at the end must come from this purchase.
    EXPECT_FALSE(StarterPackController::IsBoughtPack());
    Buy(pack);
    EXPECT_EQ(Count(EItem::GOLD), 1000);
    EXPECT_EQ(Count(EItem::BOOSTER_1), 2);
    EXPECT_EQ(Count(EItem::HEART_INFI), 60);
    EXPECT_EQ(starterEvents, 1);
    EXPECT_FALSE(pack->gameObject()->activeSelf());
    PlayerPrefs::ResetForTests(); // a kill right after: the flag is on disk
    EXPECT_TRUE(StarterPackController::IsBoughtPack());
}

TEST_F(ShopPackTest, TheAdsBundleGrantsOnlyForItsProductAndOnlyOnce) {
    auto* bundle = Make<PackAdsBundle>("Bundle");
    bundle->lstRewards = {Cell("R1"), Cell("R2")};
    bundle->LoadData();
    // Cells follow the order of the rewards, and the gold comes second.
    EXPECT_EQ(bundle->lstRewards[1]->txtQuantityLarge->text(), "2000");
    Buy(bundle);
    EXPECT_EQ(Count(EItem::GOLD), 2000);
    EXPECT_EQ(Count(EItem::REMOVE_ADS), 1);
    EXPECT_TRUE(KestroSDKManager::Instance()->IsNoAds());
    // Dropping the prefs held in memory makes the next read come from disk, which proves that the
    // flag was saved and not just set.
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt(KestroSDKManager::KEY_SAVE_ADS_VIP), 1);

    Buy(bundle); // a second success only logs
    EXPECT_EQ(Count(EItem::GOLD), 2000);

    // Bound to another product, the bundle's success grants nothing.
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 0);
    // The flag was put back to 0 first; left at 1, it could not show whether this purchase had set
    // it again.
    bundle->InitPack("no_ads_pack", "Remove Ads Pack");
    Buy(bundle);
    EXPECT_EQ(Count(EItem::GOLD), 2000);
    EXPECT_EQ(PlayerPrefs::GetInt(KestroSDKManager::KEY_SAVE_ADS_VIP), 0);
}

TEST_F(ShopPackTest, MultiPacksCountLimitedPurchasesAndGrantTheirRewards) {
    PackIapData data;
    data.packName = "Weekend";
    data.productId = "mega_bundle";
    data.packPrice = 4.99f;
    data.goldAmount = 300;
    data.packBoosterAmount = 2;
    auto* pack = Make<MultiPack>("Multi");
    // The purchase counter's key ends in the name of this type, as the key read after the purchase
    // shows.
    pack->typePack = TypePack::WeekendPack;
    pack->isLimit = true;
    pack->LoadData(&data);
    // The default price is the number from the data as plain text, without a currency sign.
    EXPECT_EQ(pack->defaultPrice, "4.99");
    Buy(pack);
    EXPECT_EQ(KestroPlayerPrefs::GetInt("save_pack_limited_shop_WeekendPack"), 1);
    // The amounts come from the data handed to LoadData, 300 gold and 2 boosters, whatever bundle
    // the product id names.
    EXPECT_EQ(Count(EItem::GOLD), 300);
    EXPECT_EQ(Count(EItem::BOOSTER_1), 2);
}

TEST_F(ShopPackTest, FreeCoinTurnsStopAtThree) {
    int raised = 0;
    InfoPackCoinFree::BUY_PACK_COIN_FREE = [&] { ++raised; };
    InfoPackCoinFree::BuyPackToDay();
    InfoPackCoinFree::BuyPackToDay();
    // The text shows the turns left, not those used: after two of three, 3 - 2 = 1 gives "1/3".
    EXPECT_EQ(InfoPackCoinFree::GetStringTurn(), "1/3");
    EXPECT_FALSE(InfoPackCoinFree::IsBoughtPackToDay());
    for (int i = 0; i < 3; ++i)
        InfoPackCoinFree::BuyPackToDay();
    EXPECT_EQ(InfoPackCoinFree::CountBoughtPackToDay(), 3);
    EXPECT_TRUE(InfoPackCoinFree::IsBoughtPackToDay());
    // The callback runs on every call, also on the two past the limit: 2 + 3 = 5 calls raise it 5
    // times while the count stays at 3.
    EXPECT_EQ(raised, 5);
}

} // namespace
