#include "game/flow/UIGamePlayManager.h"

#include "game/flow/GameManager.h"
#include "game/ui/UINotice.h"
#include "game/ui/UIPopupCheat.h"
#include "game/ui/UIPopupGiveUp.h"
#include "game/ui/UIPopupLose.h"
#include "game/ui/UIPopupMoreHeart.h"
#include "game/ui/UIPopupRate.h"
#include "game/ui/UIPopupRevive.h"
#include "game/ui/UIPopupSetting.h"
#include "game/ui/UIPopupShopInGame.h"
#include "game/ui/UIPopupWin.h"
#include "game/ui/UIShowReward.h"
#if __has_include("game/meta/UIPopupMiniBooster.h")
#include "game/meta/UIPopupMiniBooster.h"
#define HAS_MINI_BOOSTER 1
#endif

REGISTER_COMPONENT(UIGamePlayManager);

namespace {
StaticReset resetInstance([] { UIGamePlayManager::ResetStatics(); });

// The game manager's screens switch (shown when it has none yet).
template <class G> bool ScreensShown(const G* gm) {
    if (!gm) return true;
    if constexpr (requires { gm->IsActiveUI(); })
        return gm->IsActiveUI();
    else
        return true;
}
} // namespace

void UIGamePlayManager::Visit(Archive& a) {
    UIBaseManager::Visit(a);
    a("objCheat", objCheat);
    a("canvasGroups", canvasGroups);
    a("notiTxt", notiTxt);
    a("notiGroup", notiGroup);
    a("settingBtn", settingBtn);
    a("ingame", ingame);
}

void UIGamePlayManager::LoadData() {
    instance = this;
    SetActiveUI(ScreensShown(GameManager::Instance()));
}

void UIGamePlayManager::SetActiveUI(bool isOn) {
    for (const Ref<CanvasGroup>& group : canvasGroups)
        if (CanvasGroup* g = group.get()) g->SetAlpha(isOn ? 1.0f : 0.0f);
}

void UIGamePlayManager::OpenNoti(const std::string& content) {
    CanvasGroup* group = notiGroup.get();
    if (!group) return;
    notiSeq.Kill();
    Transform* t = group->transform();
    Tweens::Kill(t);
    group->SetAlpha(1);
    t->SetLocalPosition(Vector3::zero);
    t->SetLocalScale(Vector3::zero);
    if (Text* text = notiTxt.get()) text->SetText(content);
    notiSeq = Tweens::Sequence()
                  .Append(Tweens::Scale(t, Vector3::one, 0.2f).SetEase(Ease::OutBack))
                  .AppendInterval(1.0f)
                  .Append(Tweens::LocalMove(t, Vector3(0, 30, 0), 0.25f).SetEase(Ease::Linear))
                  .Join(UiTweens::Fade(group, 0, 0.25f).SetEase(Ease::Linear));
}

Task<UIPopupSetting*> UIGamePlayManager::OpenUIPopupSetting() {
    UIPopupSetting* ui = co_await OpenUI<UIPopupSetting>(PopupKey::Setting, Dialog());
    if (ui) ui->LoadInGame();
    co_return ui;
}

Task<UIPopupWin*> UIGamePlayManager::OpenUIPopupWin() {
    Ref<UIGamePlayManager> self = this;
    UIPopupWin* ui = co_await OpenUI<UIPopupWin>(PopupKey::Win, Dialog());
    if (ui) ui->LoadData();
    if (self && self->ingame) self->ingame->SetActive(false);
    co_return ui;
}

Task<UINotice*> UIGamePlayManager::OpenPopupNotice(std::string title, std::string message, Action Yes, Action No) {
    UINotice* ui = co_await OpenUI<UINotice>(PopupKey::Notice, Dialog());
    if (ui) ui->ShowMessage(title, message, std::move(Yes), std::move(No));
    co_return ui;
}

Task<UIShowReward*> UIGamePlayManager::OpenUIShowReward() {
    UIShowReward* ui = co_await OpenUI<UIShowReward>(PopupKey::Reward, Dialog());
    if (ui) ui->Show();
    co_return ui;
}

Task<UIPopupShopInGame*> UIGamePlayManager::OpenPopupShopInGame(ETypeArea type) {
    UIPopupShopInGame* ui = co_await OpenUI<UIPopupShopInGame>(PopupKey::ShopInGame, Dialog());
    if (ui) ui->LoadData(type);
    co_return ui;
}

Task<UIPopupMiniBooster*> UIGamePlayManager::OpenPopupMiniBooster(EItem type) {
#ifdef HAS_MINI_BOOSTER
    UIPopupMiniBooster* ui = co_await OpenUI<UIPopupMiniBooster>(PopupKey::MiniBooster, Dialog());
    if (ui) ui->LoadData(type);
    co_return ui;
#else
    (void)type;
    Log::Warning("UIGamePlayManager: the buy-booster popup is not in this build");
    co_return static_cast<UIPopupMiniBooster*>(nullptr);
#endif
}

Task<UIPopupRevive*> UIGamePlayManager::OpenPopupRevive(ETypeLoseRevive type_lose) {
    UIPopupRevive* ui = co_await OpenUI<UIPopupRevive>(PopupKey::Revive, Dialog());
    if (ui) ui->LoadData(type_lose);
    co_return ui;
}

Task<UIPopupLose*> UIGamePlayManager::OpenPopupLose() {
    Ref<UIGamePlayManager> self = this;
    UIPopupLose* ui = co_await OpenUI<UIPopupLose>(PopupKey::Lose, Dialog());
    if (ui) ui->LoadData();
    if (self && self->ingame) self->ingame->SetActive(false);
    co_return ui;
}

Task<UIPopupGiveUp*> UIGamePlayManager::OpenPopupGiveUp(bool isRetry) {
    UIPopupGiveUp* ui = co_await OpenUI<UIPopupGiveUp>(PopupKey::GiveUp, Dialog());
    if (ui) ui->LoadData(isRetry);
    co_return ui;
}

Task<UIPopupMoreHeart*> UIGamePlayManager::OpenPopupMoreHeart(Action doneBuy, Action closeBuy) {
    UIPopupMoreHeart* ui = co_await OpenUI<UIPopupMoreHeart>(PopupKey::MoreHeart, Dialog());
    if (ui) ui->LoadData(std::move(doneBuy), std::move(closeBuy));
    co_return ui;
}

Task<UIPopupRate*> UIGamePlayManager::OpenPopupRating() {
    UIPopupRate* ui = co_await OpenUI<UIPopupRate>(PopupKey::Rating, Scene());
    if (ui) ui->Show();
    co_return ui;
}

Task<UIPopupCheat*> UIGamePlayManager::OpenPopupCheat() {
    UIPopupCheat* ui = co_await OpenUI<UIPopupCheat>(PopupKey::Cheat, Scene());
    if (ui) ui->Show();
    co_return ui;
}
