/*
 * Opens the gameplay scene's popups and drives its notice line and panels. The popup methods share
 * one path: wait for OpenUI with a key and a parent canvas, set the popup up if one came back, and
 * return it, null included. Rating and cheat open on the scene canvas, the others on the dialog
 * canvas. LoadData publishes the instance, so it has to run before other code can reach these
 * methods through Instance().
 */
#include "game/flow/UIGamePlayManager.h"

#include "game/flow/FlowHooks.h"

#include "game/flow/GameManager.h"
#include "game/flow/UINotice.h"
#include "game/flow/UIPopupCheat.h"
#include "game/flow/UIPopupGiveUp.h"
#include "game/flow/UIPopupLose.h"
#include "game/flow/UIPopupMoreHeart.h"
#include "game/flow/UIPopupRate.h"
#include "game/flow/UIPopupRevive.h"
#include "game/flow/UIPopupSetting.h"
#include "game/flow/UIPopupShopInGame.h"
#include "game/flow/UIPopupWin.h"
#include "game/flow/UIShowReward.h"
#include "game/flow/UIPopupMiniBooster.h"

REGISTER_COMPONENT(UIGamePlayManager);

namespace {
StaticReset resetInstance([] { UIGamePlayManager::ResetStatics(); });

// The game manager's screens switch (shown when there is no game manager).
bool ScreensShown(const GameManager* gm) { return !gm || gm->IsActiveUI(); }
} // namespace

void UIGamePlayManager::Visit(Archive& a) {
    // The base class visits its own fields; without this call they would be left out.
    UIBaseManager::Visit(a);
    a("objCheat", objCheat);
    a("canvasGroups", canvasGroups);
    a("notiTxt", notiTxt);
    a("notiGroup", notiGroup);
    a("settingBtn", settingBtn);
    a("newItemMergeUI", newItemMergeUI);
    a("choseWeaponBoss", choseWeaponBoss);
    a("defeatedBossNoti", defeatedBossNoti);
    a("ingame", ingame);
}

void UIGamePlayManager::LoadData() {
    // Overwrites the former reference, so the manager loaded last is the one found.
    instance = this;
    SetActiveUI(ScreensShown(GameManager::Instance()));
    // A level's end switched it off; every lobby arrival gives it back.
    if (Button* setting = settingBtn.get()) setting->SetInteractable(true);
}

void UIGamePlayManager::SetActiveUI(bool isOn) {
    // Only the alpha changes: the objects stay active, so whatever runs on them goes on while they
    // are hidden.
    for (const Ref<CanvasGroup>& group : canvasGroups)
        if (CanvasGroup* g = group.get()) g->SetAlpha(isOn ? 1.0f : 0.0f);
}

void UIGamePlayManager::OpenNoti(const std::string& content) {
    CanvasGroup* group = notiGroup.get();
    if (!group) return;
    // Stops a notice still on its way, both the sequence and any tween on the transform. The lines
    // below then undo what it may have left, such as an alpha of 0, a height of 30 or a half-grown
    // scale, so each notice starts alike.
    notiSeq.Kill();
    Transform* t = group->transform();
    Tweens::Kill(t);
    group->SetAlpha(1);
    t->SetLocalPosition(Vector3::zero);
    t->SetLocalScale(Vector3::zero);
    if (Text* text = notiTxt.get()) text->SetText(content);
    // Takes 1.45 seconds in all: 0.2 to pop in, going slightly past full size, 1 to hold and 0.25
    // to leave. Join runs the fade beside the slide; a further Append would start it only after
    // the slide had ended.
    notiSeq = Tweens::Sequence()
                  .Append(Tweens::Scale(t, Vector3::one, 0.2f).SetEase(Ease::OutBack))
                  .AppendInterval(1.0f)
                  .Append(Tweens::LocalMove(t, Vector3(0, 30, 0), 0.25f).SetEase(Ease::Linear))
                  .Join(UiTweens::Fade(group, 0, 0.25f).SetEase(Ease::Linear));
}

void UIGamePlayManager::OpenNewWeapon(Sprite* icon) {
    if (NewItemPanel* panel = newItemMergeUI.get()) panel->Open(icon);
}

void UIGamePlayManager::OpenChoseWeaponBoss(Sprite* weapon1, Sprite* weapon2) {
    if (BossChoicePanel* panel = choseWeaponBoss.get()) panel->Open(weapon1, weapon2);
}

void UIGamePlayManager::OpenDefeatedBossNoti() {
    if (BossDefeatedPanel* panel = defeatedBossNoti.get()) panel->Open();
}

void UIGamePlayManager::CloseDefeatedBossNoti() {
    if (BossDefeatedPanel* panel = defeatedBossNoti.get()) panel->Close();
}

Task<UIPopupSetting*> UIGamePlayManager::OpenUIPopupSetting() {
    UIPopupSetting* ui = co_await OpenUI<UIPopupSetting>(PopupKey::Setting, Dialog());
    if (ui) ui->LoadInGame();
    co_return ui;
}

Task<UIPopupWin*> UIGamePlayManager::OpenUIPopupWin() {
    // The manager can be destroyed while the popup loads, so the code after the wait goes through
    // a Ref that then reads as null, not through the bare this pointer.
    Ref<UIGamePlayManager> self = this;
    UIPopupWin* ui = co_await OpenUI<UIPopupWin>(PopupKey::Win, Dialog());
    if (ui) ui->LoadData();
    // Done after the wait, so the HUD stays visible until the load has ended. It stands outside
    // the test on ui, so the HUD is hidden even when no popup came back.
    if (self && self->ingame) self->ingame->SetActive(false);
    co_return ui;
}

// The strings and callbacks are taken by value because the coroutine uses them after the wait,
// when references to a caller's temporaries could be dead.
Task<UINotice*> UIGamePlayManager::OpenPopupNotice(std::string title, std::string message, Action Yes,
                                                   Action No) {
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
    UIPopupMiniBooster* ui = co_await OpenUI<UIPopupMiniBooster>(PopupKey::MiniBooster, Dialog());
    if (ui) ui->LoadData(type);
    co_return ui;
}

Task<UIPopupRevive*> UIGamePlayManager::OpenPopupRevive(ETypeLoseRevive type_lose) {
    UIPopupRevive* ui = co_await OpenUI<UIPopupRevive>(PopupKey::Revive, Dialog());
    if (ui) ui->LoadData(type_lose);
    co_return ui;
}

Task<UIPopupLose*> UIGamePlayManager::OpenPopupLose() {
    // Guarded as in OpenUIPopupWin: the HUD is touched only if this manager outlived the load.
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
    // When no popup comes back, neither callback is passed on or called, so a caller that waits
    // for one must also check the returned pointer.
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
