/*
 * The intro throws the weapon, walks the player into place, hands over to the room's camera and
 * then opens tapping. An accepted tap closes isReadyForTap and starts one step, which runs through
 * the hand's impact if there is a hand, or straight through PlayStep if not. Both ways end in
 * StepEnd, which advances the index, reopens tapping and adds progress. Callbacks hold a Ref to
 * the room, so one that fires after the room is gone does nothing.
 */
#include "game/combat/TapBossRoom.h"

#include "game/combat/BossCinematicAnimation.h"
#include "game/combat/CameraBossController.h"
#include "game/combat/HandBossSceneController.h"
#include "game/combat/HandSlapController.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/foundation/Helper.h"

#include <memory>
#include <string>

REGISTER_COMPONENT(TapBossRoom);

void TapBossRoom::Visit(Archive& a) {
    BaseBossRoom::Visit(a);
    a("playerStandPoint", playerStandPoint)("handSlapController", handSlapController);
    a("handBossSceneController", handBossSceneController)("bossCinematicAnimation", bossCinematicAnimation);
    a("angles", angles)("faceMesh", faceMesh)("tutorial", tutorial)("cameraController", cameraController);
}

bool TapBossRoom::IsOver() const {
    LevelController* level = LevelController::Instance();
    return IsWon() || (level && level->IsLevelEnded());
}

void TapBossRoom::PlayIntroSequence() {
    index = 0;
    StartRoutine(Intro());
}

Routine TapBossRoom::Intro() {
    UnitController* p = player.get();
    UnitController* b = boss.get();
    if (p && b && p->weaponController && p->weaponController->currentWeapon) {
        Transform* hurt = b->HurtBox();
        const Vector3 target = (hurt ? hurt->position() : b->transform()->position()) + Vector3(0, 1, 0);
        // The flag is shared with the landing callback, so it stays valid for whichever of the
        // callback and this coroutine lasts longer.
        auto landed = std::make_shared<bool>(false);
        Ref<BossCinematicAnimation> anim = bossCinematicAnimation;
        p->weaponController->ThrowWeapon(target, kThrowTime, [anim, landed] {
            if (anim) anim->PlayHitBuyWeapon(nullptr);
            *landed = true;
        });
        // A weapon taken out of play mid-flight never lands.
        Ref<GameObject> weapon = p->weaponController->currentWeapon;
        while (!*landed && weapon && weapon->activeInHierarchy())
            co_await NextFrame{};
    }
    co_await WaitForSeconds{1};
    while (player && playerStandPoint &&
           Vector3::Distance(player->transform()->position(), playerStandPoint->position()) >
               kArriveDistance) {
        player->MoveTo(playerStandPoint->position());
        if (boss) player->FaceTarget(boss->transform()->position());
        co_await NextFrame{};
    }
    if (cameraController) cameraController->InitCamera(1);
    if (player) player->StopMoving();
    co_await WaitForSeconds{1};
    // Taps are refused until here, so none can start a step during the throw or the walk.
    isReadyForTap = true;
    if (CanvasGroup* hint = tutorial.get()) UiTweens::Fade(hint, 1, 0.15f);
}

void TapBossRoom::Update() {
    if (!isReadyForTap || IsOver() || !Input::GetMouseButtonDown(0) || Helper::IsOverUI(5)) return;
    if (UnitController* b = boss.get(); !b || b->IsDead()) return;
    if (CanvasGroup* hint = tutorial.get()) UiTweens::Fade(hint, 0, 0.15f);
    HandleUserInput();
}

void TapBossRoom::HandleUserInput() {
    if (!isReadyForTap || IsOver()) return;
    // Closed until StepEnd opens it again, so further taps during a blow are dropped rather than
    // queued.
    isReadyForTap = false;
    if (HandBossSceneController* hand = handBossSceneController.get()) {
        Ref<TapBossRoom> self = this;
        // With a hand, the hurt animation waits for the impact: ImpactStep raises onTrigger,
        // shakes the camera and then plays the step.
        hand->onImpact = [self] {
            if (self) self->ImpactStep();
        };
    } else {
        if (BossCinematicAnimation* anim = bossCinematicAnimation.get()) {
            Ref<TapBossRoom> self = this;
            // The step number is copied because StepEnd advances index; a hurt callback still
            // raises the trigger of the step it was set for.
            const int step = index;
            anim->OnHurt = [self, step] {
                if (!self) return;
                RaiseAt(self->onTrigger, step);
                if (self->cameraController) self->cameraController->Shake();
            };
        }
        PlayStep();
    }
    RaiseAt(onStart, index);
}

void TapBossRoom::ImpactStep() {
    RaiseAt(onTrigger, index);
    if (cameraController) cameraController->Shake();
    PlayStep();
}

void TapBossRoom::PlayStep() {
    if (cameraController) cameraController->PlayNextAction(nullptr);
    Ref<TapBossRoom> self = this;
    auto end = [self] {
        if (self) self->StepEnd();
    };
    // The step ends when the hurt animation reports back, or immediately when there is no
    // animation, so tapping cannot stay closed for lack of one.
    if (BossCinematicAnimation* anim = bossCinematicAnimation.get())
        anim->PlayNextHurt(end);
    else
        end();
}

void TapBossRoom::StepEnd() {
    if (IsWon()) return;
    index += 1;
    Trace::Emit("boss step " + std::to_string(index) + " " + std::to_string(Level()));
    // This must follow the increment, since it compares the number of finished steps.
    CheckChoseWeapon();
    // Tapping reopens before the progress is added; if that step wins the room, IsOver still keeps
    // taps out.
    isReadyForTap = true;
    AddProgress(1);
}

void TapBossRoom::CheckChoseWeapon() {
    // With maxProgress 5 the choice opens when index becomes 4, after the fourth step and before
    // the fifth.
    if (index != static_cast<int>(maxProgress) - 1) return;
    if (!weapon1 || !weapon2 || !iconWeapon1 || !iconWeapon2) return;
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance())
        ui->OpenChoseWeaponBoss(iconWeapon1.get(), iconWeapon2.get());
}

void TapBossRoom::ChangeFace(Texture* texture) {
    // Starting from an empty block drops whatever an earlier call had set on it.
    materialPropertyBlock = MaterialPropertyBlock();
    materialPropertyBlock.SetTexture("_BaseMap", texture);
    if (SkinnedMeshRenderer* face = faceMesh.get()) face->SetPropertyBlock(materialPropertyBlock);
}
