/*
 * Keeps a text in step with an item's balance. LoadData writes the number at once and subscribes
 * to gold changes; each change then counts from the number on display to the balance read from the
 * player data. Disabling or destroying the holder drops the subscription, and LoadData has to run
 * again to restore it.
 */
#include "game/flow/CoinHolder.h"

#include "game/flow/UIGamePlayManager.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/meta/PlayerData.h"
#include "game/flow/UIHomeManager.h"

#include <charconv>
#include <string>

REGISTER_COMPONENT(CoinHolder);
INVOKABLE(CoinHolder, ClickToAdd);

namespace {
// The shown number as a 32-bit integer (0 when it is none).
int ShownNumber(const Text* text) {
    if (!text) return 0;
    const std::string& s = text->text();
    int value = 0;
    // Leaves the value at 0 when the text does not start with a number or the number does not fit
    // an int.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}
} // namespace

void CoinHolder::Visit(Archive& a) {
    a("typeCurrency", typeCurrency);
    a("txtQuantityCoin", txtQuantityCoin);
}

std::int64_t CoinHolder::Balance() const {
    return PlayerData::Instance()->GetItem(typeCurrency).quantity();
}

void CoinHolder::LoadData() {
    if (!gameObject()->activeSelf()) return;
    if (Text* t = txtQuantityCoin.get()) t->SetText(std::to_string(Balance()));
    // Owners and Start may both call LoadData; the flag keeps the handler from being added twice.
    if (initEvent) return;
    initEvent = true;
    GlobalEventManager::Instance()->GoldChanged.Add(this, &CoinHolder::ReloadUI);
}

void CoinHolder::ReloadUI(std::int64_t /*quantity*/) {
    Text* text = txtQuantityCoin.get();
    if (!text) return;
    // The text itself is the starting point, so with 100 on display and a balance of 150 the count
    // runs from 100 to 150 in half a second.
    const int shown = ShownNumber(text);
    const std::int64_t balance = Balance();
    if (static_cast<float>(shown) == static_cast<float>(balance)) return;
    Ref<Text> target = text;
    tweener = Tweens::Float(static_cast<float>(shown), static_cast<float>(balance), 0.5f,
                            [target](float v) {
                                if (Text* t = target.get())
                                    t->SetText(std::to_string(static_cast<std::int64_t>(v)));
                            })
                  .SetLink(gameObject(), LinkBehaviour::KillOnDisable)
                  .OnComplete([this] {
                      // Writes the exact balance at the end, since the count runs in floats and
                      // cannot hold every large integer.
                      if (Text* t = txtQuantityCoin.get()) t->SetText(std::to_string(Balance()));
                  });
}

void CoinHolder::Release() {
    if (Text* t = txtQuantityCoin.get()) Tweens::Kill(t);
    tweener.Kill();
    if (!initEvent) return;
    initEvent = false;
    // Instance() is reached only when the manager still exists, as this also runs on destruction.
    if (GlobalEventManager::Exists())
        GlobalEventManager::Instance()->GoldChanged.Remove(this, &CoinHolder::ReloadUI);
}

void CoinHolder::ClickToAdd() {
    if (typeCurrency != EItem::GOLD) return;
    // The in-game screen takes precedence; the home screen is asked only when there is none.
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) {
        ui->OpenPopupShopInGame(ETypeArea::coin);
        return;
    }
    if (UIHomeManager* home = UIHomeManager::Instance()) home->OpenShop(ETypeArea::coin);
}
