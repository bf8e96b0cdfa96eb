/*
 * Plays the win effect in three stages: idle with the fireworks off, then after a delay the action
 * animation with the fireworks on, then idle again once the action completes. StartAnim begins it,
 * on enable if so configured.
 */
#include "game/flow/FxWinController.h"

REGISTER_COMPONENT(FxWinController);

void FxWinController::Visit(Archive& a) {
    a("skelGraphic", skelGraphic);
    a("skelGraphic2", skelGraphic2);
    a("skelGraphic3", skelGraphic3);
    a("skelGraphic4", skelGraphic4);
    a("animIdle", animIdle);
    a("animAction", animAction);
    a("TimeDelayFirework", TimeDelayFirework);
    a("lstFireWork", lstFireWork);
    a("objectIcon", objectIcon);
    a("objectLeft", objectLeft);
    a("objectRight", objectRight);
    a("playOnEnable", playOnEnable);
}

void FxWinController::OnEnable() {
    if (playOnEnable) StartAnim();
}

// Starts the animation on track 0 of every assigned graphic; unassigned ones are skipped.
void FxWinController::SetAll(const std::string& animation, bool loop) {
    for (const Ref<SkeletonGraphic>& g : {skelGraphic, skelGraphic2, skelGraphic3, skelGraphic4})
        if (SkeletonGraphic* graphic = g.get()) graphic->SetAnimation(0, animation, loop);
}

void FxWinController::StartAnim() {
    // Switches off fireworks left on by an earlier run, so that the delayed step can turn them on
    // again.
    for (const Ref<GameObject>& firework : lstFireWork)
        if (GameObject* go = firework.get()) go->SetActive(false);
    SetAll(animIdle, false);
    StartRoutine(Celebrate());
}

Routine FxWinController::Celebrate() {
    co_await WaitForSeconds{TimeDelayFirework};
    SetAll(animAction, false);
    for (const Ref<GameObject>& firework : lstFireWork)
        if (GameObject* go = firework.get()) go->SetActive(true);
    SkeletonGraphic* first = skelGraphic.get();
    // Read after SetAll, so this is the action's entry and not the idle's. The first graphic's
    // completion returns all of them to idle; without that graphic nothing triggers the return.
    if (auto entry = first ? first->GetCurrent(0) : nullptr) {
        Ref<FxWinController> self = this;
        entry->Complete.Add([self](SkeletonGraphic::TrackEntry*) {
            if (FxWinController* fx = self.get()) fx->PlayAnimationIdle();
        });
    }
}

void FxWinController::PlayAnimationIdle() {
    if (skelGraphic) SetAll(animIdle, false);
}
