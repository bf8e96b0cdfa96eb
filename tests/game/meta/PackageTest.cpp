// Reward packages: filters, merging and grants; the package utilities; the shop asset's lookups; and the
// reward cell's texts and fill.
#include "game/meta/Package.h"
#include "EngineFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "game/flow/GameManager.h"
#include "game/foundation/HelperTool.h"
#include "game/meta/DataConfigShop.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/meta/UIResourceItem.h"
#include "game/sdk/IapConfig.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Types = std::vector<std::pair<EItem, int>>;

// Reduces packages to type and quantity pairs that can be compared in one step. Order is kept and
// repeated types are not merged, so a wrong order or a missed merge shows up in the tests.
Types Of(const std::vector<ItemPackage>& list) {
    Types out;
    for (const ItemPackage& p : list)
        out.emplace_back(p.type, p.quantity);
    return out;
}

// Every test here starts with the shipped content catalogue loaded and the player data
// initialised, because the shop tests read shipped assets and the grant test writes to the
// player's inventory.
class PackageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        PlayerData::Instance()->Init();
    }
};

TEST_F(PackageTest, FiltersKeepOrderAndMultiplesLeaveThePackageAlone) {
    Package pack;
    pack.AddItemToPack(EItem::GOLD, 100);
    pack.AddItemToPack(EItem::BOOSTER_1, 2);
    pack.AddItemToPack(EItem::GOLD, 100); // merged into the first gold entry
    pack.AddPackage(ItemPackage(EItem::HEART_INFI, 30));
    pack.AddPackage(ItemPackage(EItem::REMOVE_ADS, 1));
    pack.AddPackage(ItemPackage(EItem::BOOSTER_4, 1));

    EXPECT_EQ(Of(pack.GetAvaiablePackages()), (Types{{EItem::GOLD, 200},
                                                     {EItem::BOOSTER_1, 2},
                                                     {EItem::HEART_INFI, 30},
                                                     {EItem::REMOVE_ADS, 1},
                                                     {EItem::BOOSTER_4, 1}}));
    // The two filters do not cover the whole package between them: REMOVE_ADS is neither currency
    // nor booster and appears only in the full list.
    EXPECT_EQ(Of(pack.GetPackRewardsCurrency()), (Types{{EItem::GOLD, 200}, {EItem::HEART_INFI, 30}}));
    EXPECT_EQ(Of(pack.GetPackRewardsBooster()), (Types{{EItem::BOOSTER_1, 2}, {EItem::BOOSTER_4, 1}}));
    // The multiplied list is a copy: 200 gold becomes 400 in it, while the package's own entry
    // must still read 200 afterwards. Otherwise asking twice would multiply twice.
    EXPECT_EQ(Of(pack.GetAvaiablePackagesMulti(2))[0], std::make_pair(EItem::GOLD, 400));
    EXPECT_EQ(pack.packageItem[0].quantity, 200);
}

TEST_F(PackageTest, ReceivingGrantsEachEntryInOrder) {
    std::vector<int> heartMinutes;
    PlayerData::OnAddInfiniteHeart.Add([&](int m) { heartMinutes.push_back(m); });
    Package pack;
    pack.Receive(); // empty: nothing
    EXPECT_EQ(PlayerData::Instance()->inventory.data.size(), 0u);
    pack.AddItemToPack(EItem::GOLD, 100);
    pack.AddItemToPack(EItem::HEART_INFI, 45);
    pack.AddItemToPack(EItem::REMOVE_ADS, 1);
    // The argument is added to each entry's quantity, not multiplied: 100 gold is granted as 105,
    // 45 minutes as 50, and one REMOVE_ADS as 6.
    pack.Receive(5);
    // The second grant goes through the helper without a bonus, so the totals are 105 + 100 = 205
    // gold, 50 + 45 = 95 minutes and 6 + 1 = 7 for REMOVE_ADS.
    HelperTool::ReceiveAndShowRewardBasePackage(pack.GetAvaiablePackages());
    PlayerData& data = *PlayerData::Instance();
    EXPECT_EQ(data.gold(), 205);
    EXPECT_EQ(data.GetItem(EItem::HEART_INFI).quantity(), 95);
    EXPECT_EQ(data.GetItem(EItem::REMOVE_ADS).quantity(), 7);
    // The hearts hook fires once per grant with that grant's minutes including the bonus, not with
    // the running total.
    EXPECT_EQ(heartMinutes, (std::vector<int>{50, 45}));
}

TEST_F(PackageTest, LoadItemPackageReadsNamesAndValues) {
    struct Case {
        // Names are matched with their case. One that matches nothing, such as "HEART" or
        // "booster_1", still makes a package, but of gold; "FREE_HEART" is the name that gives
        // infinite hearts.
        const char* name;
        const char* value;
        // The bonus is added after the value has been accepted, and the sum is not checked again:
        // "1" with -3 makes a package of -2, while a value of "0" or "-7" makes none.
        int bonus;
        bool made;
        EItem type;
        int quantity;
    };
    const Case cases[] = {
        {"BOOSTER_3", "2", 1, true, EItem::BOOSTER_3, 3},
        {"HEART", "5", 0, true, EItem::GOLD, 5},
        {"FREE_HEART", " 30 ", 0, true, EItem::HEART_INFI, 30},
        {"booster_1", "4", 0, true, EItem::GOLD, 4},
        {"GOLD", "1", -3, true, EItem::GOLD, -2},
        {"GOLD", "0", 0, false, {}, 0},
        {"GOLD", "-7", 0, false, {}, 0},
        {"GOLD", "ten", 0, false, {}, 0},
        {"GOLD", "1.5", 0, false, {}, 0},
        {"GOLD", "", 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        auto got = HelperTool::LoadItemPackage(c.name, c.value, c.bonus);
        // Stops on a mismatch, so the lines below never read an empty result. For refused cases
        // the type and quantity in the table are only fillers.
        ASSERT_EQ(got.has_value(), c.made);
        if (!got) continue;
        EXPECT_EQ(got->type, c.type);
        EXPECT_EQ(got->quantity, c.quantity);
    }
}

TEST_F(PackageTest, ShopAssetLookupsFallBackAndAgreeWithTheStoreProducts) {
    const DataConfigShop* shop = AssetLoader<DataConfigShop>::Load(DataConfigShop::kKey);
    ASSERT_NE(shop, nullptr);
    // Fixes the size that the next lookups rely on: index 2 is the third pack, and index 6 is one
    // past the end, which falls back to the first pack.
    ASSERT_EQ(shop->PackCoinInShop.size(), 6u);
    EXPECT_EQ(shop->GetPackCoinAt(2).InfoPack.ProductID, "coin_pack_3");
    EXPECT_EQ(shop->GetPackCoinAt(6).InfoPack.ProductID, "coin_pack_1");
    EXPECT_EQ(shop->GetPackComboAt(EPackCombo::epic_bundle).InfoPack.ProductID, "epic_bundle");
    // With no combo packs filled in, a pack lookup falls back to the starter pack, but an icon
    // lookup has no such fallback and answers empty.
    DataConfigShop partial;
    partial.PackStarterPack.InfoPack.ProductID = "starter_pack";
    EXPECT_EQ(partial.GetPackComboAt(EPackCombo::mega_bundle).InfoPack.ProductID, "starter_pack");
    EXPECT_TRUE(partial.GetIconComboAt(EPackCombo::mega_bundle).empty());

    // Every offer sells a product the store knows, granting what the product lists.
    const auto* iap = AssetLoader<Kestro::Monetization::Iap::IapConfig>::Load("IapConfig");
    ASSERT_NE(iap, nullptr);
    // Holds pointers into the shop asset. The loops below bind by reference, so each address
    // belongs to the shop's own entry and not to a loop copy that is gone after the pass.
    std::vector<const PackInappInShop*> offers = {&shop->PackRemoveAds, &shop->PackRemoveAdsPack,
                                                  &shop->PackRemoveAdsBundle, &shop->PackStarterPack};
    for (const auto& [kind, pack] : shop->packsCombo)
        offers.push_back(&pack);
    for (const auto& pack : shop->PackCoinInShop)
        offers.push_back(&pack);
    for (const PackInappInShop* offer : offers) {
        SCOPED_TRACE(offer->InfoPack.ProductID);
        const auto* product = iap->GetProductId(offer->InfoPack.ProductID);
        ASSERT_NE(product, nullptr);
        Types listed;
        for (const Item& item : product->items)
            listed.emplace_back(item.t, static_cast<int>(item.quantity()));
        // The lists are compared in order, so an offer has to grant the same items, amounts and
        // sequence as its store product.
        EXPECT_EQ(Of(offer->GetPackReward()), listed);
    }
}

TEST_F(PackageTest, DefaultPriceReadsAsAWholeNumberOfAtLeastOne) {
    // Numbers below 1 are raised to 1, while text that is not a whole number, such as "$0.99",
    // gives 1000.
    const std::pair<const char*, int> cases[] = {
        {"250", 250}, {"0", 1}, {"-40", 1}, {"$0.99", 1000}, {"", 1000}};
    for (const auto& [text, price] : cases) {
        PackInappInShop pack;
        pack.InfoPack.DefaultPrice = text;
        EXPECT_EQ(pack.Price(), price) << text;
    }
}

// The rewards come in a fixed order, boosters, then gold, then REMOVE_ADS, whatever order the
// amounts were set in. The zero hearts amount gives no entry at all.
TEST_F(PackageTest, MultiPackRewardsListOnlyPositiveAmounts) {
    PackIapData data;
    data.goldAmount = 500;
    data.shuffleBoosterAmount = 2;
    data.magicBoosterAmount = 1;
    data.heartInfinityAmount = 0;
    data.removeAdsAmount = 1;
    EXPECT_EQ(
        Of(data.GetPackReward()),
        (Types{{EItem::BOOSTER_2, 2}, {EItem::BOOSTER_4, 1}, {EItem::GOLD, 500}, {EItem::REMOVE_ADS, 1}}));
}

TEST_F(PackageTest, RewardCellQuantityTexts) {
    struct Case {
        EItem type;
        int quantity;
        const char* text;
    };
    // Heart quantities are minutes: below 60 they are shown as minutes, from 60 up as hours with
    // at most one decimal. 100 / 60 = 1.67 reads "1.7h", and 119 / 60 = 1.98 rounds to 2.0 and
    // drops the zero. Gold is a bare number; boosters and tickets take an "x", even at 0.
    const Case cases[] = {
        {EItem::HEART_INFI, 90, "1.5h"},  {EItem::HEART_INFI, 59, "59m"},  {EItem::HEART_INFI, 60, "1h"},
        {EItem::HEART_INFI, 100, "1.7h"}, {EItem::HEART_INFI, 720, "12h"}, {EItem::BOOSTER_2, 5, "x5"},
        {EItem::GOLD, 1000, "1000"},      {EItem::TICKET, 0, "x0"},
        // "0.#" of the hours: midpoints away from zero
        {EItem::HEART_INFI, 66, "1.1h"},  {EItem::HEART_INFI, 75, "1.3h"}, {EItem::HEART_INFI, 119, "2h"},
        {EItem::HEART_INFI, 135, "2.3h"}, {EItem::HEART_INFI, 100000, "1666.7h"},
    };
    GameObject* go = GameObject::Create("Cell");
    auto* cell = go->AddComponent<UIResourceItem>();
    GameObject* icon = GameObject::Create("Icon");
    // Hidden at first, so the check after the loop proves that filling the cell switched the icon
    // on.
    icon->SetActive(false);
    cell->iconNormal = icon;
    cell->txtQuantityLarge = GameObject::Create("Quantity")->AddComponent<Text>();
    for (const Case& c : cases) {
        // One cell serves every case, so it is cleared before each fill to keep the previous case
        // out of it.
        HelperTool::FillDataResourceItem(cell, nullptr); // clears only
        cell->InitItemResource(c.type, c.quantity);
        EXPECT_EQ(cell->txtQuantityLarge->text(), c.text) << c.quantity;
    }
    EXPECT_TRUE(icon->activeSelf());
}

TEST_F(PackageTest, FillingACellTakesTheDisplayRecordAndGrowsItsPackage) {
    auto* system = GameObject::Create("Data")->AddComponent<DataSystem>();
    // The key is set before LoadData, so that the currency record supplying the display names can
    // be loaded.
    system->dataCurrency.SetKey(DataCurrencyInfoRewards::kKey);
    system->LoadData();
    auto* cell = GameObject::Create("Cell")->AddComponent<UIResourceItem>();
    cell->iconLogo = GameObject::Create("Logo")->AddComponent<Image>();
    cell->iconLogo->gameObject()->SetActive(false);

    const ItemPackage hearts(EItem::HEART_INFI, 30), gold(EItem::GOLD, 200);
    HelperTool::FillDataResourceItem(cell, &hearts);
    EXPECT_EQ(cell->NameCode(), "Infinite Hearts");
    EXPECT_TRUE(cell->iconLogo->gameObject()->activeSelf());
    // Filled again without a reset: the name and the temporary quantity are replaced by those of
    // the gold, while the cell's package grows and keeps the hearts as its first entry.
    HelperTool::FillDataResourceItem(cell, &gold);
    EXPECT_EQ(cell->NameCode(), "Coin");
    EXPECT_EQ(cell->GetTempQuan(), 200);
    ASSERT_TRUE(cell->GetPackge().has_value());
    EXPECT_EQ(Of(cell->GetPackge()->packageItem), (Types{{EItem::HEART_INFI, 30}, {EItem::GOLD, 200}}));
    // Only a reset drops the collected package. It leaves no package at all, not an empty one.
    cell->ResetData();
    EXPECT_FALSE(cell->GetPackge().has_value());
}

} // namespace
