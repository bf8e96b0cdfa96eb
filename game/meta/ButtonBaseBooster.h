#pragma once
// A booster button of the in-game bottom bar: count, add mark and lock, refreshed on every booster
// change.
#include "game/Common.h"
#include "game/foundation/Item.h"
#include "game/foundation/ListenerBinding.h"

class ButtonBaseBooster : public Behaviour {
public:
    COMPONENT_TYPE(ButtonBaseBooster)

    EItem eBooster = EItem::BOOSTER_1;
    Ref<GameObject> ObjIcon;
    Ref<GameObject> ObjQuantity;
    Ref<GameObject> ObjAdd;  // may be empty
    Ref<GameObject> ObjLock; // may be empty
    Ref<Button> boosterButton;
    Ref<Text> TxtQuantity;
    bool checkInit = false;

    virtual void UpdateUI();
    // Lock state, then (once) the booster-change subscription and the click, then UpdateUI.
    virtual void InitBooster();
    virtual void UseBooster() {}
    virtual void ShowShop() {}

    void Visit(Archive& a) override;

protected:
    void OnDestroy() override { Release(); }
    void OnDisable() override { Release(); }

private:
    void Release();
    ListenerBinding click;
};

class ButtonBooster1 : public ButtonBaseBooster {
public:
    COMPONENT_TYPE(ButtonBooster1)
};

class ButtonBooster2 : public ButtonBaseBooster {
public:
    COMPONENT_TYPE(ButtonBooster2)
};

class ButtonBooster3 : public ButtonBaseBooster {
public:
    COMPONENT_TYPE(ButtonBooster3)
};
