// The remove-ads offers bought in the game's lobby, where no home screen exists: the VIP bundle is owed,
// saved with the purchase and granted once at the next lobby arrival (after a restart too), and the
// cached no-ads flag follows a purchase finished at the next start, so no offer shows for goods owned;
// and the settings button a level's end switched off works again in the lobby.
#include "LobbyRunTest.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Trace.h"
#include "game/flow/HomeUI.h"
#include "game/flow/RemoveAdsBundle.h"
#include "game/flow/UIPopupRemoveAds.h"

#include <algorithm>

namespace {

using namespace engine;
using Kestro::Monetization::Iap::IAPController;
using Kestro::SDK::KestroSDKManager;

struct Killed {};

class RemoveAdsDebtTest : public LobbyRunTest {
protected:
    void TearDown() override {
        IAPController::OnGrantStep = nullptr;
        LobbyRunTest::TearDown();
    }
    // The offers on the lobby's dialog canvas, as an opener would place them.
    UIPopupRemoveAds* OpenOffers() {
        GameObject* dialogs = Find("Canvas/Dialogs");
        EXPECT_NE(dialogs, nullptr);
        GameObject* copy = dialogs ? Instantiate("UI Popup Remove Ads Pack", dialogs->transform()) : nullptr;
        auto* offers = copy ? copy->GetComponent<UIPopupRemoveAds>() : nullptr;
        if (offers) offers->LoadData();
        return offers;
    }
    void Buy(UIPopupRemoveAds* offers, const std::string& pack) {
        Transform* button = offers->transform()->Find("Panel/" + pack + "/ButtonBuy");
        ASSERT_NE(button, nullptr) << pack;
        Press(button->gameObject());
        Frames(kStoreLatency + 3);
    }
    static std::int64_t BundleGold() {
        std::int64_t gold = 0;
        for (const ItemPackage& p : RemoveAdsBundle::Rewards())
            if (p.type == EItem::GOLD) gold += p.quantity;
        return gold;
    }
};

TEST_F(RemoveAdsDebtTest, TheBundleBoughtInTheLobbyIsGrantedOnceAtTheNextArrival) {
    enum class Next { Restart, BackHome, BackHomeWithHomePanel };
    struct Case {
        const char* name;
        Next next;
    };
    const Case cases[] = {{"after a restart", Next::Restart},
                          {"at the next return to the lobby", Next::BackHome},
                          {"by a home panel", Next::BackHomeWithHomePanel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir install;
        StartIn(install.Path());
        const std::int64_t before = Gold();
        ASSERT_GT(BundleGold(), 0);
        UIPopupRemoveAds* offers = OpenOffers();
        ASSERT_NE(offers, nullptr);
        Ref<UIPopupRemoveAds> popup = offers;
        Buy(offers, "PackNoAdsVIP");
        EXPECT_FALSE(popup); // the VIP flag closes the offers
        EXPECT_TRUE(KestroSDKManager::IsNoAdsVIP());
        EXPECT_EQ(Gold(), before); // nothing granted without a home screen
        EXPECT_TRUE(RemoveAdsBundle::IsOwed());
        EXPECT_TRUE(GameManager::Instance()->IsRestorePurchaseRemoveAds);

        TraceCapture trace;
        if (c.next == Next::Restart) {
            Restart();
        } else {
            if (c.next == Next::BackHomeWithHomePanel) {
                GameObject::Create("Home Panel")->AddComponent<HomeUI>()->LoadData();
                ASSERT_TRUE(HomeUI::AnyListening());
            }
            const int arrivals = lobbyDoneCount;
            GameManager::Instance()->BackHome({});
            ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= arrivals + 2; }));
        }
        const std::vector<std::string> texts = trace.Texts();
        const auto grants = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.rfind("gold " + std::to_string(BundleGold()) + " ", 0) == 0;
        });
        EXPECT_EQ(grants, 1);
        EXPECT_EQ(Gold(), before + BundleGold());
        EXPECT_FALSE(RemoveAdsBundle::IsOwed());
        EXPECT_FALSE(GameManager::Instance()->IsRestorePurchaseRemoveAds);

        Restart(); // granted for good: nothing more
        EXPECT_EQ(Gold(), before + BundleGold());
    }
}

TEST_F(RemoveAdsDebtTest, APurchaseFinishedAtTheNextStartHidesItsOffer) {
    BootToLobby();
    UIPopupRemoveAds* offers = OpenOffers();
    ASSERT_NE(offers, nullptr);
    // Killed once the journal holds the grant and before any store has it.
    IAPController::OnGrantStep = [](std::string_view step) {
        if (step == "journal") throw Killed{};
    };
    {
        LogCapture quiet;
        Buy(offers, "PackNoAdsBanner");
    }
    IAPController::OnGrantStep = nullptr;

    Restart();
    EXPECT_TRUE(PlayerPrefs::GetInt("no_ads", 0) != 0); // the journal finished the grant
    EXPECT_TRUE(KestroSDKManager::Instance()->IsNoAds());
    offers = OpenOffers();
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(offers->objPackNoAds->activeSelf());
    EXPECT_FALSE(offers->objPackNoAdsBanner->activeSelf());
    EXPECT_TRUE(offers->objPackNoAdsVIP->activeSelf());
}

class LobbyArrivalTest : public LobbyRunTest {};

TEST_F(LobbyArrivalTest, TheSettingsButtonIsGivenBackAtEveryLobbyArrival) {
    BootToLobby();
    UIGamePlayManager* ui = UIGamePlayManager::Instance();
    ui->settingBtn->SetInteractable(false); // as a level's end leaves it
    const int arrivals = lobbyDoneCount;
    GameManager::Instance()->BackHome({});
    ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= arrivals + 2; }));
    EXPECT_TRUE(ui->settingBtn->interactable());
}

} // namespace
