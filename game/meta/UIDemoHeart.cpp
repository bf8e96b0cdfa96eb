/*
 * Shows the heart counter and forwards test actions to the heart controller. LoadData draws once
 * and subscribes InitUI to the tick and heart events; Release undoes that on disable or destroy.
 */
#include "game/meta/UIDemoHeart.h"

#include "game/meta/ButtonHeartHandle.h"
#include "game/meta/HeartController.h"

REGISTER_COMPONENT(UIDemoHeart);

void UIDemoHeart::Visit(Archive& a) {
    a("txtQuantityHeart", txtQuantityHeart);
    a("txtCountDown", txtCountDown);
    a("iconHeartStock", iconHeartStock);
    a("iconHearInfinity", iconHearInfinity);
}

void UIDemoHeart::LoadData() {
    // Drawn before the guard, so a repeated LoadData refreshes the view without subscribing twice.
    InitUI();
    if (isInit) return;
    isInit = true;
    HeartController::EV_TICK.Add(this, &UIDemoHeart::InitUI);
    HeartController::EV_ADD_HEART.Add(this, &UIDemoHeart::InitUI);
}

void UIDemoHeart::InitUI() {
    ShowHearts(txtQuantityHeart, txtCountDown, iconHeartStock, iconHearInfinity);
}

void UIDemoHeart::HackAddHeart(int quantity) {
    HeartController* hearts = HeartController::Instance();
    if (!hearts) return;
    // -3 calls SubHeart(3), and 0 calls SubHeart(0).
    if (quantity <= 0)
        hearts->SubHeart(-quantity);
    else
        hearts->AddHeart(quantity);
}

void UIDemoHeart::HackInfinityHeart(int quantity) {
    if (HeartController* hearts = HeartController::Instance()) hearts->AddHeartInfinity(quantity);
}

void UIDemoHeart::SubCountDown() {
    if (HeartController* hearts = HeartController::Instance()) hearts->HackCountDown(-1);
}

void UIDemoHeart::Release() {
    // Disable and destroy both arrive here; the flag makes the second call do nothing.
    if (!isInit) return;
    HeartController::EV_TICK.Remove(this, &UIDemoHeart::InitUI);
    HeartController::EV_ADD_HEART.Remove(this, &UIDemoHeart::InitUI);
    isInit = false;
}
