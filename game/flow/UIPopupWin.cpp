/*
 * Settles a won level. LoadData works out the coin reward, keeps it in coinsRecive and arms two
 * buttons: ClickNext pays that amount as it stands, ClickNextX2 pays it times the bar's multiplier
 * once a rewarded ad grants it. Both lock the buttons before they pay and end in NextLevelLater.
 * If the ad gives nothing, the buttons and the bar are set going again.
 */
#include "game/flow/UIPopupWin.h"

#include "game/flow/CoinCollector.h"
#include "game/flow/GameManager.h"
#include "game/flow/RewardSystemEndGame.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/RemoteTables.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UIPopupWin);

using Kestro::Monetization::Ads::RewardAdStatus;

void UIPopupWin::Visit(Archive& a) {
    UIBase::Visit(a);
    a("txtPrice", txtPrice);
    a("rewardSystemEndGame", rewardSystemEndGame);
    a("coinCollector", coinCollector);
    a("start", start);
    a("start2", start2);
    a("winSound", winSound);
    a("btnNext", btnNext);
    a("btnNextX2", btnNextX2);
    a("rewardDatabase", rewardDatabase);
}

void UIPopupWin::LoadData() {
    // LoadData can run again while the popup stays active; the flag keeps the listeners from being
    // bound a second time, and OnDisable clears it so the next opening binds afresh.
    if (!isInit) {
        isInit = true;
        nextClick.Bind(btnNext.get(), &Button::onClick, [this] { ClickNext(); });
        nextX2Click.Bind(btnNextX2.get(), &Button::onClick, [this] { ClickNextX2(); });
    }
    isRewared = false;
    SetButtons(true);
    GameManager* game = GameManager::Instance();
    // The level was advanced by the win: the one just won is the one before.
    const int won = (game ? game->Level() : 1) - 1;
    RewardDatabase* table = rewardDatabase.get();
    // With Level() at 6 the level paid for is 5. Without a reward table the amount is 0 and the
    // popup still opens.
    coinsRecive = table ? static_cast<int>(table->CalculateTotalReward(won, true)) : 0;
    if (!table) Log::Error("UIPopupWin: no reward table");
    if (Text* t = txtPrice.get()) t->SetText(fmt::format("+{0}", coinsRecive));
    if (RewardSystemEndGame* bar = rewardSystemEndGame.get()) bar->StartIndicatorSequence(coinsRecive);
    if (game && game->soundManager) game->soundManager->PlaySoundFX(winSound);
}

void UIPopupWin::SetButtons(bool interactable) {
    for (const Ref<Button>& b : {btnNext, btnNextX2})
        if (Button* button = b.get()) button->SetInteractable(interactable);
}

void UIPopupWin::NextLevelLater() {
    // The callbacks hold a Ref and ask it again when they run, since the popup may be destroyed
    // during the wait; the level change goes ahead even then.
    Ref<UIPopupWin> self = this;
    // Not cancelled by closing the popup.
    Tweens::DelayedCall(
        kNextDelay,
        [self] {
            if (GameManager* game = GameManager::Instance())
                game->NextLevel([self] {
                    if (UIPopupWin* popup = self.get()) popup->Hide();
                });
        },
        true);
}

void UIPopupWin::ClickNext() {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->CloseDefeatedBossNoti();
    GameManager* game = GameManager::Instance();
    if (game) game->ShowInterAds({}, kPlacement);
    SetButtons(false);
    if (CoinCollector* coins = coinCollector.get())
        coins->PlayCollectAnimation(start ? start->position() : transform()->position());
    PlayerData::Instance()->AddItem(EItem::GOLD, coinsRecive, "win_level");
    NextLevelLater();
}

void UIPopupWin::ClickNextX2() {
    SetButtons(false);
    RewardSystemEndGame* bar = rewardSystemEndGame.get();
    // Read before the ad and captured by value, so the payout uses the multiplier from the moment
    // of the tap. No bar counts as 1.
    const int multi = bar ? bar->PauseAndGetMultiplier() : 1;
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->CloseDefeatedBossNoti();
    GameManager* game = GameManager::Instance();
    Ref<UIPopupWin> self = this;
    auto usable = [self] {
        UIPopupWin* popup = self.get();
        if (!popup) return;
        popup->SetButtons(true);
        if (RewardSystemEndGame* b = popup->rewardSystemEndGame.get()) b->ResumeSystem();
    };
    auto reward = [self, multi] {
        UIPopupWin* popup = self.get();
        if (!popup) return;
        // Tells finish that the reward was paid, so it leaves the buttons locked while the next
        // level is on its way.
        popup->isRewared = true;
        if (CoinCollector* coins = popup->coinCollector.get())
            coins->PlayCollectAnimation(popup->start2 ? popup->start2->position()
                                                      : popup->transform()->position());
        // Widened to 64 bits before multiplying, so the product cannot overflow an int; 3 times 50
        // coins adds 150.
        PlayerData::Instance()->AddItem(EItem::GOLD, static_cast<std::int64_t>(multi) * popup->coinsRecive,
                                        "win_level_x2");
        popup->NextLevelLater();
    };
    // The ad closed: without its reward the popup is as it was.
    auto finish = [self, usable] {
        if (UIPopupWin* popup = self.get(); popup && !popup->isRewared) usable();
    };
    const RewardAdStatus status = game ? game->ShowAdsReward(reward, kPlacement, {}, finish)
                                       : RewardAdStatus::NoVideoNoInterstitialReward;
    // With these two results the popup is made usable right here; for the others it waits for
    // reward or finish.
    if (status == RewardAdStatus::NoInternet || status == RewardAdStatus::NoVideoNoInterstitialReward)
        usable();
}

void UIPopupWin::OnDisable() {
    if (isInit) {
        nextClick.Reset();
        nextX2Click.Reset();
        isInit = false;
    }
    UIBase::OnDisable();
}
