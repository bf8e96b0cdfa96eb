/*
 * Passes a bottom-bar tab's click to the home screen and restyles the tab when told whether it is
 * active. The click changes nothing here itself; the look changes only through OnActive.
 */
#include "game/flow/ButtonBottom.h"

#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(ButtonBottom);
INVOKABLE(ButtonBottom, ClickTab);

void ButtonBottom::Visit(Archive& a) {
    a("icon", icon);
    a("label", label);
    a("iconImg", iconImg);
    a("OnIcon", OnIcon);
    a("OffIcon", OffIcon);
    a("page", page);
}

void ButtonBottom::ClickTab() {
    if (UIHomeManager* home = UIHomeManager::Instance()) home->OnClickButtonDown(page);
}

void ButtonBottom::OnActive(bool isActive) {
    if (RectTransform* t = icon.get()) {
        // Active sits at local y 30 in full size, inactive at -20 in three-quarter size.
        t->SetLocalPosition(Vector3(0, isActive ? 30.0f : -20.0f, 0));
        t->SetLocalScale(isActive ? Vector3::one : Vector3(0.75f, 0.75f, 0.75f));
    }
    if (RectTransform* t = label.get()) t->gameObject()->SetActive(isActive);
    if (Image* image = iconImg.get()) image->SetSprite(isActive ? OnIcon.get() : OffIcon.get());
}
