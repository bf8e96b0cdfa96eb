/*
 * Turns the player's time inside an area's trigger into a purchase. Trigger steps add to the timer
 * while the area is buyable and affordable; a full timer spends the money, unlocks the area and
 * opens its locked neighbours. State changes here go through SetState, so the visuals follow the
 * state.
 */
#include "game/tycoon/Area/UnlockableArea.h"

#include "engine/physics/Collider.h"
#include "game/tycoon/Manager/CurrencyManager.h"
#include "game/tycoon/Manager/TycoonManager.h"

#include <string>

REGISTER_COMPONENT(Area::UnlockableArea);

namespace Area {

namespace {
bool IsPlayer(const Collider* c) {
    return c && c->gameObject() && c->gameObject()->CompareTag("Player");
}
} // namespace

void UnlockableArea::Start() {
    UpdateVisuals();
}

void UnlockableArea::SetState(AreaState newState) {
    currentState = newState;
    UpdateVisuals();
}

// Each visual is active in one state only, and unset references are skipped.
void UnlockableArea::UpdateVisuals() {
    if (GameObject* v = lockedVisual.get()) v->SetActive(currentState == AreaState::Locked);
    if (GameObject* v = buyableVisual.get()) v->SetActive(currentState == AreaState::Buyable);
    if (GameObject* v = unlockedVisual.get()) v->SetActive(currentState == AreaState::Unlocked);
    if (Text* t = costTxt.get()) t->SetText(std::to_string(cost));
}

void UnlockableArea::OnTriggerStay(Collider* other) {
    if (currentState != AreaState::Buyable || !IsPlayer(other)) return;
    Manager::CurrencyManager* money = Manager::CurrencyManager::Instance();
    // Falling short of money pauses the timer without clearing it; leaving the trigger clears it.
    // With steps of 0.02 s, an unlockTime of 2 takes about 100 steps.
    if (!money || money->CurrentMoney < cost) return;
    timer += Time::fixedDeltaTime;
    if (timer >= unlockTime) UnlockSuccess();
}

void UnlockableArea::OnTriggerExit(Collider* other) {
    if (IsPlayer(other)) timer = 0;
}

void UnlockableArea::UnlockSuccess() {
    if (Manager::CurrencyManager* money = Manager::CurrencyManager::Instance()) money->CurrentMoney -= cost;
    // Leaving Buyable makes later trigger steps return early, so the cost is not spent again.
    SetState(AreaState::Unlocked);
    // Neighbours already buyable or unlocked keep their state.
    for (const Ref<UnlockableArea>& next : nextAreas)
        if (UnlockableArea* area = next.get(); area && area->currentState == AreaState::Locked)
            area->SetState(AreaState::Buyable);
    if (Manager::TycoonManager* manager = Manager::TycoonManager::Instance())
        manager->SaveAreaUnlocked(areaID);
}

void UnlockableArea::Visit(Archive& a) {
    a("areaID", areaID)("cost", cost)("unlockTime", unlockTime)("currentState", currentState);
    a("nextAreas", nextAreas)("lockedVisual", lockedVisual)("buyableVisual", buyableVisual);
    a("unlockedVisual", unlockedVisual)("costTxt", costTxt)("timer", timer);
}

} // namespace Area
