/*
 * Shows a panel with two finishers and passes the pick to the boss room of the current enemy. Open
 * resets the panel and keeps both buttons off until the pop-in ends. Option1 finishes at once,
 * while Option2 goes through a rewarded ad, whose callbacks either finish with the bonus or give
 * the buttons back. Finish looks the live room up again rather than keeping a pointer from Open,
 * because the fight may have ended in between.
 */
#include "game/combat/ChoseWeaponBoss.h"

#include "game/combat/BaseBossRoom.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"
#include "game/meta/PlayerData.h"

#include <fmt/format.h>

REGISTER_COMPONENT(ChoseWeaponBoss);

void ChoseWeaponBoss::Visit(Archive& a) {
    a("option1Btn", option1Btn)("option2Btn", option2Btn)("bgImg", bgImg)("weapon1", weapon1)("weapon2",
                                                                                              weapon2);
    a("option1", option1)("option2", option2)("coinsTxt", coinsTxt);
}

void ChoseWeaponBoss::OnEnable() {
    if (Button* b = option1Btn.get()) b->onClick.AddListener(this, &ChoseWeaponBoss::Option1);
    if (Button* b = option2Btn.get()) b->onClick.AddListener(this, &ChoseWeaponBoss::Option2);
}

void ChoseWeaponBoss::OnDisable() {
    if (Button* b = option1Btn.get()) b->onClick.RemoveListener(this, &ChoseWeaponBoss::Option1);
    if (Button* b = option2Btn.get()) b->onClick.RemoveListener(this, &ChoseWeaponBoss::Option2);
}

void ChoseWeaponBoss::SetButtons(bool interactable) {
    if (Button* b = option1Btn.get()) b->SetInteractable(interactable);
    if (Button* b = option2Btn.get()) b->SetInteractable(interactable);
}

BaseBossRoom* ChoseWeaponBoss::LiveRoom() {
    LevelController* level = LevelController::Instance();
    if (!level || level->IsLevelEnded()) return nullptr;
    LevelCombatManager* combat = level->LevelCombatManager();
    UnitController* enemy = combat ? combat->CurrentEnemy() : nullptr;
    BaseBossRoom* room = enemy ? enemy->AttachedBossRoom.get() : nullptr;
    return room && !room->IsWon() ? room : nullptr;
}

void ChoseWeaponBoss::Open(Sprite* sprite1, Sprite* sprite2) {
    gameObject()->SetActive(true);
    adShowing = false;
    if (Image* i = weapon1.get()) i->SetSprite(sprite1);
    if (Image* i = weapon2.get()) i->SetSprite(sprite2);
    SetButtons(false);
    Image* bg = bgImg.get();
    if (bg) bg->SetColor(Color(0, 0, 0, 0));
    // Rolled once per opening and kept, so the amount on the label is the amount paid out. The
    // upper bound is exclusive, which gives 120 to 199.
    coins = Random::Range(120, 200);
    if (Text* t = coinsTxt.get()) t->SetText(fmt::format("+{0}", coins));

    // A pop-in left from an earlier opening would otherwise run its callback and enable the
    // buttons too soon.
    popIn.Kill();
    popIn = Tweens::Sequence();
    if (bg) popIn.Insert(0, UiTweens::Fade(bg, 0.95f, 0.2f));
    if (Transform* t = option1.get())
        popIn.Insert(0.1f, Tweens::Scale(t, Vector3::one, 0.45f).SetEase(Ease::OutBack));
    if (Transform* t = option2.get())
        popIn.Insert(0.2f, Tweens::Scale(t, Vector3::one, 0.45f).SetEase(Ease::OutBack));
    Ref<ChoseWeaponBoss> self = this;
    // Runs after the last tween: with option2 set that is at 0.2 + 0.45 = 0.65 seconds. The
    // adShowing check keeps it from enabling the buttons under an ad.
    popIn.AppendCallback([self] {
        if (self && !self->adShowing) self->SetButtons(true);
    });
    popIn.SetLink(gameObject());
}

void ChoseWeaponBoss::Finish(int option) {
    if (BaseBossRoom* room = LiveRoom()) {
        // The option is handed over before the input is handled, so that the step can depend on
        // it.
        room->ChoseWeapon(option);
        room->HandleUserInput();
    }
    // Closes even when no live room is left, so the panel cannot stay open over a finished fight.
    gameObject()->SetActive(false);
}

void ChoseWeaponBoss::Option1() {
    if (adShowing) return;
    Finish(1);
}

void ChoseWeaponBoss::Option2() {
    if (adShowing) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // No second tap reaches the buttons while the ad shows.
    adShowing = true;
    SetButtons(false);
    Ref<ChoseWeaponBoss> self = this;
    // Shared by both callbacks, which may outlive this call. It limits the reward to one payment
    // and turns finish into a no-op once the reward has run, whichever order they arrive in.
    auto rewarded = std::make_shared<bool>(false);
    auto reward = [self, rewarded] {
        // A reward that arrives after the panel was destroyed or closed changes nothing and pays
        // nothing.
        if (!self || *rewarded || !self->gameObject()->activeSelf()) return;
        *rewarded = true;
        self->adShowing = false;
        // Read before Finish, which drives the room on and may leave it won; asked afterwards,
        // LiveRoom could return null and the coins would not be paid.
        const bool live = LiveRoom() != nullptr;
        const int bonus = self->coins;
        self->Finish(2);
        if (live)
            if (PlayerData* data = PlayerData::Instance()) data->AddItem(EItem::GOLD, bonus, kPlacement);
    };
    auto finish = [self, rewarded] {
        if (!self || *rewarded) return;
        self->adShowing = false;
        self->SetButtons(true);
    };
    const auto status = game->ShowAdsReward(reward, kPlacement, nullptr, finish);
    // With any other status there is no ad to wait for, so the buttons are given back here, unless
    // the reward was already granted during the call.
    if (status != GameManager::RewardAdStatus::ShowVideoReward && !*rewarded) finish();
}
