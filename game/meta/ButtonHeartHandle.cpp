/*
 * Shows the heart count, countdown and infinity icon, and turns a click into the shop or the
 * more-hearts popup. LoadData draws at once and then subscribes to the heart controller's tick and
 * add events, both of which redraw through InitUI. The drawing sits in ShowHearts, which takes its
 * widgets as parameters and keeps no state. After Release, LoadData has to run again before the
 * display follows the events.
 */
#include "game/meta/ButtonHeartHandle.h"

#include "game/flow/UIGamePlayManager.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/HeartController.h"
#include "game/ui/UIPopupMoreHeart.h"
#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(ButtonHeartHandle);

namespace {
// The home screen is asked first and wins if both managers exist. False means neither does, which
// the caller logs.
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
    a("txtQuantityHeart", txtQuantityHeart);
    a("txtCountDown", txtCountDown);
    a("iconHeartStock", iconHeartStock);
    a("iconHearInfinity", iconHearInfinity);
    a("heartButton", heartButton);
}

void ButtonHeartHandle::LoadData() {
    InitUI();
    // Repeated calls refresh the display but subscribe only once; a second listener would handle
    // each click twice.
    if (isInit) return;
    isInit = true;
    HeartController::EV_TICK.Add(this, &ButtonHeartHandle::InitUI);
    HeartController::EV_ADD_HEART.Add(this, &ButtonHeartHandle::InitUI);
    if (Button* b = heartButton.get()) {
        boundButton = b;
        clickToken = b->onClick.AddListener([this] { ClickHeart(); });
    }
}

void ShowHearts(const Ref<Text>& quantity, const Ref<Text>& countDown, const Ref<GameObject>& iconStock,
                const Ref<GameObject>& iconInfinity) {
    HeartController* hearts = HeartController::Instance();
    // Without a controller the texts and icons keep their former state. Each widget below is
    // checked by itself, so a caller may leave some out.
    if (!hearts) return;
    const bool infinite = hearts->IsInfinity();
    if (Text* t = quantity.get()) t->SetText(std::to_string(hearts->QuantityHeartCurrent()));
    if (Text* t = countDown.get()) t->SetText(hearts->GetHeartCurrentCount());
    if (GameObject* go = iconStock.get()) go->SetActive(!infinite);
    if (GameObject* go = iconInfinity.get()) go->SetActive(infinite);
}

void ButtonHeartHandle::InitUI() {
    ShowHearts(txtQuantityHeart, txtCountDown, iconHeartStock, iconHearInfinity);
}

void ButtonHeartHandle::ClickHeart() {
    HeartController* hearts = HeartController::Instance();
    if (!hearts) return;
    // The popup is meant for 0 hearts without infinity. With 1 heart, or with infinity whatever
    // the count, the click opens the shop instead.
    if (hearts->IsInfinity() || hearts->QuantityHeartCurrent() >= 1)
        BoosterManager::OpenShop(EItem::HEART_INFI);
    else if (!OpenMoreHeart())
        Log::Warning("[ButtonHeartHandle] no screen manager to open the more-hearts popup");
}

void ButtonHeartHandle::Release() {
    if (!isInit) return;
    HeartController::EV_TICK.Remove(this, &ButtonHeartHandle::InitUI);
    HeartController::EV_ADD_HEART.Remove(this, &ButtonHeartHandle::InitUI);
    // Uses the button noted in LoadData, because heartButton may refer to another one by now.
    if (Button* b = boundButton.get()) b->onClick.RemoveListener(clickToken);
    boundButton = nullptr;
    clickToken = 0;
    // Lets the next LoadData subscribe again.
    isInit = false;
}
