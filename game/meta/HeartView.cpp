/*
 * Redraws the hearts display from HeartController on load and again on each tick or added heart.
 * The isInit flag pairs the subscriptions with their removal, so repeated loads subscribe once.
 */
#include "game/meta/HeartView.h"

#include "game/meta/HeartController.h"

void HeartView::Visit(Archive& a) {
    a("txtQuantityHeart", txtQuantityHeart);
    a("txtCountDown", txtCountDown);
    a("iconHeartStock", iconHeartStock);
    a("iconHearInfinity", iconHearInfinity);
}

void HeartView::LoadData() {
    // Comes before the isInit test, so a repeated load still refreshes the display.
    InitUI();
    if (isInit) return;
    isInit = true;
    HeartController::EV_TICK.Add(this, &HeartView::InitUI);
    HeartController::EV_ADD_HEART.Add(this, &HeartView::InitUI);
    OnFollow();
}

void HeartView::InitUI() {
    HeartController* hearts = HeartController::Instance();
    if (!hearts) return;
    const bool infinite = hearts->IsInfinity();
    if (Text* t = txtQuantityHeart.get()) t->SetText(std::to_string(hearts->QuantityHeartCurrent()));
    if (Text* t = txtCountDown.get()) t->SetText(hearts->GetHeartCurrentCount());
    if (GameObject* go = iconHeartStock.get()) go->SetActive(!infinite);
    if (GameObject* go = iconHearInfinity.get()) go->SetActive(infinite);
}

void HeartView::Release() {
    // Disabling and then destroying the view both lead here; the flag makes the second call do
    // nothing.
    if (!isInit) return;
    HeartController::EV_TICK.Remove(this, &HeartView::InitUI);
    HeartController::EV_ADD_HEART.Remove(this, &HeartView::InitUI);
    OnRelease();
    isInit = false;
}
