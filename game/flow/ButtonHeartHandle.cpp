/*
 * Turns a click on the hearts counter into one of two screens, depending on the heart state at
 * that moment. The click is bound when the view starts following and unbound when it stops.
 */
#include "game/flow/ButtonHeartHandle.h"

#include "game/flow/UIGamePlayManager.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/HeartController.h"
#include "game/flow/UIPopupMoreHeart.h"
#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(ButtonHeartHandle);

namespace {
// Tries the home screen first, then the in-game one; false means neither exists.
bool OpenMoreHeart() {
    if (UIHomeManager* home = UIHomeManager::Instance()) {
        home->OpenPopupMoreHeart([] {}, [] {});
        return true;
    }
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) {
        ui->OpenPopupMoreHeart([] {}, [] {});
        return true;
    }
    return false;
}
} // namespace

void ButtonHeartHandle::Visit(Archive& a) {
    HeartView::Visit(a);
    a("heartButton", heartButton);
}

void ButtonHeartHandle::OnFollow() {
    click.Bind(heartButton, &Button::onClick, [this] { ClickHeart(); });
}

void ButtonHeartHandle::ClickHeart() {
    HeartController* hearts = HeartController::Instance();
    if (!hearts) return;
    // Infinite hearts are tested first, so they lead to the shop even at a count of 0. Otherwise 1
    // heart opens the shop and 0 the popup.
    if (hearts->IsInfinity() || hearts->QuantityHeartCurrent() >= 1)
        BoosterManager::OpenShop(EItem::HEART_INFI);
    else if (!OpenMoreHeart())
        Log::Warning("[ButtonHeartHandle] no screen manager to open the more-hearts popup");
}

void ButtonHeartHandle::OnRelease() {
    click.Reset();
}
