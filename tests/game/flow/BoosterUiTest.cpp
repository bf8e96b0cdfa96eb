// The booster bar's buttons, the buy-booster popup and the once-only booster gift.
#include "engine/core/Log.h"
#include "engine/ui/UiTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/DataSystem.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"
#include "game/meta/UIBotInGame.h"
#include "game/flow/UIPopupMiniBooster.h"
#include "game/flow/CoinHolder.h"

namespace {

struct BoosterButtonView {
    ButtonBaseBooster* button;
    GameObject *lock, *add, *quantity;
    Text* text;
};

class BoosterUiTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* gm = GameObject::Create("GameManager");
        auto* game = gm->AddComponent<GameManager>();
        rules = gm->AddComponent<BoosterManager>();
        // The tests change unlock levels and prices through rules, so the game manager must hold
        // this same instance.
        game->boosterController = rules;
        canvas = MakeCanvas();
    }
    static std::int64_t Count(EItem item) { return PlayerData::Instance()->GetItem(item).quantity(); }

    // A booster button with its lock, add mark and count under it.
    static BoosterButtonView MakeBoosterButton(Transform* parent, const std::string& name, EItem booster,
                                               Vector2 at) {
        Button* b = MakeButton(name, parent, at);
        auto* button = b->gameObject()->AddComponent<ButtonBooster1>();
        // The component is ButtonBooster1 for both boosters under test; this field decides which
        // count and lock it shows.
        button->eBooster = booster;
        button->boosterButton = b;
        BoosterButtonView view{button, GameObject::Create("Lock"), GameObject::Create("Add"),
                               GameObject::Create("Count"), nullptr};
        for (GameObject* child : {view.lock, view.add, view.quantity})
            child->transform()->SetParent(b->transform(), false);
        // The text sits on the count object, which is switched off when none are held; the text is
        // still written then, as the expected 0 shows.
        view.text = view.quantity->AddComponent<Text>();
        button->ObjLock = view.lock;
        button->ObjAdd = view.add;
        button->ObjQuantity = view.quantity;
        button->TxtQuantity = view.text;
        return view;
    }

    BoosterManager* rules = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(BoosterUiTest, ButtonsShowLockCountAndAddMarks) {
    KestroPlayerPrefs::SetInt("PREF_SAVE_LEVEL_PLAYER", 3);
    // Booster 2 opens at level 5 inclusive: locked at 3, open once the saved level is 5.
    rules->config.IndexLevelBooster2 = 5;
    auto* bar = GameObject::Create("Bar")->AddComponent<UIBotInGame>();
    BoosterButtonView one = MakeBoosterButton(canvas->transform(), "B1", EItem::BOOSTER_1, {-300, 0});
    BoosterButtonView two = MakeBoosterButton(canvas->transform(), "B2", EItem::BOOSTER_2, {300, 0});
    bar->lstButtonBooster = {Ref<ButtonBaseBooster>(one.button), Ref<ButtonBaseBooster>(two.button)};
    bar->LoadData();

    struct Expect {
        const BoosterButtonView& view;
        bool lock, interactable, add, quantity;
        const char* text;
    };
    auto check = [](const Expect& e, const char* when) {
        EXPECT_EQ(e.view.lock->activeSelf(), e.lock) << when;
        EXPECT_EQ(e.view.button->boosterButton->interactable(), e.interactable) << when;
        EXPECT_EQ(e.view.add->activeSelf(), e.add) << when;
        EXPECT_EQ(e.view.quantity->activeSelf(), e.quantity) << when;
        EXPECT_EQ(e.view.text->text(), e.text) << when;
    };
    check({one, false, true, true, false, "0"}, "booster 1 at level 3, none held");
    check({two, true, false, false, false, "0"}, "booster 2 locked until level 5");

    // No LoadData follows the grants: the buttons pick the change up themselves. The locked one
    // updates its number to 1 but keeps the count hidden.
    PlayerData::Instance()->AddItem(EItem::BOOSTER_1, 2);
    PlayerData::Instance()->AddItem(EItem::BOOSTER_2, 1);
    check({one, false, true, false, true, "2"}, "booster 1 after a grant");
    check({two, true, false, false, false, "1"}, "booster 2 still locked after a grant");

    KestroPlayerPrefs::SetInt("PREF_SAVE_LEVEL_PLAYER", 5);
    bar->LoadData();
    check({two, false, true, false, true, "1"}, "booster 2 at level 5");

    // A switched-off button stops following booster changes.
    two.button->gameObject()->SetActive(false);
    // The balance becomes 1 + 4 = 5, yet the inactive button must still read 1.
    PlayerData::Instance()->AddItem(EItem::BOOSTER_2, 4);
    EXPECT_EQ(two.text->text(), "1");
    EXPECT_FALSE(two.button->checkInit);
}

TEST_F(BoosterUiTest, GiftIsGivenOncePerInstall) {
    int changes = 0;
    // The flag must already be saved when a change is announced; otherwise a listener that loaded
    // the rules again could give the gift twice.
    GameManager::EV_ADD_BOOSTER.Add([&] {
        ++changes;
        EXPECT_TRUE(KestroPlayerPrefs::GetBool(BoosterManager::PREF_FIRST_BOOSTER_REWARDS))
            << "flag set before";
    });
    rules->LoadData();
    rules->LoadData();
    // Both loads together announce 4 changes and leave 2 of each booster. A gift repeated by the
    // second load would make 8 changes and 4 of each.
    EXPECT_EQ(changes, 4);
    for (EItem booster : {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::BOOSTER_4})
        EXPECT_EQ(Count(booster), 2);
}

// The popup's own template, with the game's currency records.
class MiniBoosterPopupTest : public BoosterUiTest {
protected:
    // The order matters: the catalog is loaded before anything is looked up by key, and the
    // currency records before the popup reads its name from them. A failed ASSERT here makes
    // GoogleTest skip the test body, so the tests use popup unchecked.
    void SetUp() override {
        BoosterUiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        auto* system = GameObject::Create("DataSystem")->AddComponent<DataSystem>();
        system->dataCurrency = AssetRef<DataCurrencyInfoRewards>(DataCurrencyInfoRewards::kKey);
        system->LoadData();
        GameObject* go = Instantiate("UI Popup Mini Booster", canvas->transform());
        ASSERT_NE(go, nullptr);
        popup = go->GetComponent<UIPopupMiniBooster>();
        ASSERT_NE(popup, nullptr);
        popup->LoadData(EItem::BOOSTER_1);
    }
    // Instantiate adds (Clone) to the template's name, so the path needs it.
    static constexpr const char* kBuy = "Canvas/UI Popup Mini Booster(Clone)/Panel/ButtonBuy";
    UIPopupMiniBooster* popup = nullptr;
};

TEST_F(MiniBoosterPopupTest, ShowsTheBoosterAndItsPrice) {
    ASSERT_TRUE(popup->coinHolder);
    EXPECT_EQ(popup->coinHolder->txtQuantityCoin->text(), "0");
    EXPECT_EQ(popup->priceBooster->text(), "x900");
    EXPECT_EQ(popup->nameBooster->text(), "BOOSTER 1");
    EXPECT_EQ(popup->descBooster->text(), "A booster for the next level.");
}

TEST_F(MiniBoosterPopupTest, RaisesEveryLetterOfAnAccentedName) {
    // Changes the loaded record in place. The popup filled its text in SetUp, so it is loaded
    // again to show the new name.
    for (CurrencyInfo& info : DataSystem::Instance()->dataCurrency->InfoCurrency)
        if (info.type == EItem::BOOSTER_1) info.name = "tăng tốc";
    popup->LoadData(EItem::BOOSTER_1);
    // The letters ă and ố take two and three bytes in UTF-8, so raising the text byte by byte
    // would leave them small.
    EXPECT_EQ(popup->nameBooster->text(), "TĂNG TỐC");
}

TEST_F(MiniBoosterPopupTest, BuysThreeWithExactlyThePriceOrStaysWhenShort) {
    struct Case {
        std::int64_t gold;
        bool buys;
    } cases[] = {{899, false}, {900, true}};
    // The failing case runs first because a purchase closes the popup and leaves nothing to tap.
    for (const auto& c : cases) {
        // Adding the difference sets the balance to an exact amount: 0 to 899, then 899 + 1 = 900.
        PlayerData::Instance()->AddItem(EItem::GOLD, c.gold - Count(EItem::GOLD));
        const std::int64_t before = Count(EItem::BOOSTER_1);
        Tap(kBuy);
        EXPECT_EQ(Count(EItem::GOLD), c.buys ? 0 : c.gold) << c.gold;
        EXPECT_EQ(Count(EItem::BOOSTER_1), before + (c.buys ? 3 : 0)) << c.gold;
        EXPECT_EQ(static_cast<bool>(Find("Canvas/UI Popup Mini Booster(Clone)")), !c.buys) << c.gold;
    }
}

TEST_F(MiniBoosterPopupTest, PaysTheRemotePriceAtTheTimeOfTheClick) {
    // Set after the popup was loaded at 900, so the charge must be read at the click. The 0 counts
    // as 1, and 5 gold leaves 4.
    rules->configPriceBooster.Price_Booster_1 = 0; // clamped to 1
    PlayerData::Instance()->AddItem(EItem::GOLD, 5);
    Tap(kBuy);
    EXPECT_EQ(Count(EItem::GOLD), 4);
    EXPECT_EQ(Count(EItem::BOOSTER_1), 3);
}

} // namespace
