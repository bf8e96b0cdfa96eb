/*
 * Declares the widget that shows one reward. Besides its views, a cell remembers the item type,
 * the quantity, the texts' codes and an optional Package, which other code reads through the
 * getters after InitItemResource or SetNewResource has filled the cell.
 */
#pragma once
// A reward cell: an icon and a quantity text for one item type.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Common.h"
#include "game/foundation/Item.h"
#include "game/meta/Package.h"

#include <optional>
#include <string>

class UIResourceItem : public Behaviour {
public:
    COMPONENT_TYPE(UIResourceItem)

    Ref<GameObject> preBoosterRandom;
    Ref<GameObject> boosterRandom;
    Ref<GameObject> iconNormal;
    Ref<Image> iconThumb;
    Ref<Image> iconLogo;
    Ref<Image> background;
    Ref<Text> txtQuantityLarge;
    Ref<Button> button; // the cell's own button, when it has one

    void InitItemResource(EItem eCurrency, int quantity);
    void SetQuantity(int quantity);
    void SetNewResource(UIResourceItem* item);
    void ResetAllData();
    // Drops the package but leaves the codes, while ResetAllData clears the codes and leaves the
    // package.
    void ResetData() { _package.reset(); }

    Transform* IconLogo() const;
    Sprite* GetBgSprite() const;
    // Empty until InitItemResource has run, and again after ResetData, so test it before reading.
    const std::optional<Package>& GetPackge() const { return _package; }
    int GetCurrentQuantity() const { return _tempQuantity; }
    int GetTempQuan() const { return _tempQuantity; }
    bool GetIconThumbActive() const;
    // The logo's scale, or (1, 1, 1) when the cell has no logo.
    Vector3 GetLocalScale() const;
    Image* GetIconthumb() const { return iconThumb.get(); }
    Image* GetIconLogo() const { return iconLogo.get(); }
    Image* GetBG() const { return background.get(); }
    Text* GetTxtDesc() const { return txtQuantityLarge.get(); }
    EItem CacheItem() const { return cacheItem; }
    const std::string& NameCode() const { return nameCode; }
    const std::string& DescCode() const { return descCode; }

    void ActiveButton(bool isActive);
    virtual void Showinfo() {}

    void Visit(Archive& a) override;

    // The quantity text of a cell of that type.
    static std::string QuantityText(EItem type, int quantity);

private:
    std::optional<Package> _package;
    // The quantity last given to InitItemResource or copied by SetNewResource; SetQuantity does
    // not touch it.
    int _tempQuantity = 0;
    std::string nameCode;
    std::string descCode;
    // With this start value, SetQuantity on a cell not yet filled writes a bare number.
    EItem cacheItem = EItem::GOLD;
};
