/*
 * Forwards the panel's developer actions to the HeartController singleton; without an instance
 * they do nothing.
 */
#include "game/meta/UIDemoHeart.h"

#include "game/meta/HeartController.h"

REGISTER_COMPONENT(UIDemoHeart);

void UIDemoHeart::HackAddHeart(int quantity) {
    HeartController* hearts = HeartController::Instance();
    if (!hearts) return;
    // For -3 this calls SubHeart(3), and 0 ends as SubHeart(0).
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
