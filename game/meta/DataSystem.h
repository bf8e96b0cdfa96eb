/*
 * Gives other code one shared way to reach the shop and currency assets, through a static
 * reference to the component. LoadData or SetInstance must run before Instance() has anything to
 * return.
 */
#pragma once
// The scene holder of the shop and currency data assets.
#include "engine/render/Texture.h"
#include "game/Common.h"
#include "game/meta/CurrencyInfo.h"
#include "game/meta/DataConfigShop.h"

class DataSystem : public Behaviour {
public:
    COMPONENT_TYPE(DataSystem)

    static DataSystem* Instance() { return instance.get(); }
    static void SetInstance(DataSystem* value) { instance = value; }

    AssetRef<DataConfigShop> dataShop;
    AssetRef<DataCurrencyInfoRewards> dataCurrency;
    AssetRef<Sprite> backgroundEquipmentDefault;

    // Replaces an earlier holder without a check, so the last one loaded wins.
    void LoadData() { instance = this; }

    void Visit(Archive& a) override {
        a("dataShop", dataShop);
        a("dataCurrency", dataCurrency);
        a("backgroundEquipmentDefault", backgroundEquipmentDefault);
    }

private:
    static inline Ref<DataSystem> instance;
    static inline StaticReset resetInstance{[] { instance = Ref<DataSystem>(); }};
};
