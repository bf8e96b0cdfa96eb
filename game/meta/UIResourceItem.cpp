/*
 * Fills a reward cell in one of two ways: InitItemResource builds it from an item type and a
 * quantity, looking up icon and texts in the currency data, while SetNewResource copies the look
 * of another cell. Both set cacheItem, which decides how SetQuantity words the number. The widget
 * references are optional, so a missing one skips its step.
 */
#include "game/meta/UIResourceItem.h"

#include "game/foundation/NumberFormat.h"
#include "game/meta/CurrencyInfo.h"
#include "game/meta/DataSystem.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UIResourceItem);

void UIResourceItem::Visit(Archive& a) {
    a("preBoosterRandom", preBoosterRandom);
    a("boosterRandom", boosterRandom);
    a("iconNormal", iconNormal);
    a("iconThumb", iconThumb);
    a("iconLogo", iconLogo);
    a("background", background);
    a("txtQuantityLarge", txtQuantityLarge);
    a("button", button);
}

// HEART_INFI quantities are minutes: 45 gives "45m", while 90 is 1.5 hours and gives "1.5h". The
// divisor 60.0 keeps the fraction that integer division would drop. Gold shows the bare number,
// and other types get an x, as in "x3".
std::string UIResourceItem::QuantityText(EItem type, int quantity) {
    switch (type) {
    case EItem::HEART_INFI: {
        const double hours = quantity / 60.0;
        if (hours < 1) return fmt::format("{}m", quantity);
        return FormatCustom(hours, 1) + "h"; // "0.#"
    }
    case EItem::GOLD:
        return fmt::format("{}", quantity);
    default:
        return fmt::format("x{}", quantity);
    }
}

// Changes the text alone; _tempQuantity keeps its value. The format follows cacheItem, so the type
// has to be set first.
void UIResourceItem::SetQuantity(int quantity) {
    if (txtQuantityLarge) txtQuantityLarge->SetText(QuantityText(cacheItem, quantity));
    if (iconNormal) iconNormal->SetActive(true);
}

void UIResourceItem::InitItemResource(EItem eCurrency, int quantity) {
    cacheItem = eCurrency;
    _tempQuantity = quantity;
    SetQuantity(quantity);

    const DataCurrencyInfoRewards* currencies =
        DataSystem::Instance() ? DataSystem::Instance()->dataCurrency.get() : nullptr;
    const CurrencyInfo* info = currencies ? currencies->GetInfo(eCurrency) : nullptr;
    // A missing record is not fatal: the quantity still shows, the logo keeps the sprite it had,
    // and both codes become empty.
    if (!info)
        engine::Log::Warning("[UIResourceItem] no display record for item " +
                             engine::EnumToString(eCurrency));

    if (iconThumb) iconThumb->gameObject()->SetActive(false);
    if (iconLogo) {
        iconLogo->gameObject()->SetActive(true);
        if (info) iconLogo->SetSprite(info->icon);
    }
    // The package is created on first use and kept across calls until ResetData drops it.
    if (!_package) _package.emplace();
    _package->AddPackage(ItemPackage(cacheItem, quantity));
    nameCode = info ? info->name : std::string();
    descCode = info ? info->desc : std::string();
}

// Copies type, sprites, quantity and its text. The package and the name and description codes stay
// those of this cell.
void UIResourceItem::SetNewResource(UIResourceItem* item) {
    if (!item) return;
    cacheItem = item->cacheItem;
    if (iconThumb) {
        const bool thumbShown = item->iconThumb && item->iconThumb->isActiveAndEnabled();
        iconThumb->gameObject()->SetActive(thumbShown);
        if (thumbShown) iconThumb->SetSprite(item->iconThumb->sprite());
    }
    if (iconLogo) {
        iconLogo->gameObject()->SetActive(true);
        if (item->iconLogo) iconLogo->SetSprite(item->iconLogo->sprite());
    }
    if (background && item->background) background->SetSprite(item->background->sprite());
    if (txtQuantityLarge && item->txtQuantityLarge) txtQuantityLarge->SetText(item->txtQuantityLarge->text());
    _tempQuantity = item->_tempQuantity;
    // GetLocalScale reads the other cell's logo, not the cell itself, so logo scale goes to logo
    // scale.
    if (iconLogo && item->iconLogo) iconLogo->transform()->SetLocalScale(item->GetLocalScale());
}

void UIResourceItem::ResetAllData() {
    nameCode.clear();
    descCode.clear();
}

Transform* UIResourceItem::IconLogo() const {
    return iconLogo ? iconLogo->transform() : nullptr;
}

Sprite* UIResourceItem::GetBgSprite() const {
    return background ? background->sprite() : nullptr;
}

bool UIResourceItem::GetIconThumbActive() const {
    return iconThumb && iconThumb->gameObject()->activeSelf();
}

Vector3 UIResourceItem::GetLocalScale() const {
    return iconLogo ? iconLogo->transform()->localScale() : Vector3(1, 1, 1);
}

void UIResourceItem::ActiveButton(bool isActive) {
    if (button) button->SetInteractable(isActive);
}
