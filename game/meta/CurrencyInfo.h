#pragma once
// Per-item display records: name, description and icon of each item type.
#include "engine/render/Texture.h"
#include "game/Common.h"
#include "game/foundation/Item.h"

#include <string>
#include <vector>

struct CurrencyInfo {
    EItem type = EItem::GOLD;
    std::string name;
    std::string desc;
    AssetRef<Sprite> icon;
    int quantityCoinConvert = 0;

    void Visit(Archive& a) {
        a("type", type);
        a("name", name);
        a("desc", desc);
        a("icon", icon);
        a("quantityCoinConvert", quantityCoinConvert);
    }
};

class DataCurrencyInfoRewards : public DataAsset {
public:
    DATA_ASSET_TYPE(DataCurrencyInfoRewards)
    static constexpr const char* kKey = "DataCurrencyInfoRewards";

    std::vector<CurrencyInfo> InfoCurrency;

    // The first entry of that type, or null.
    const CurrencyInfo* GetInfo(EItem type) const;

    void Visit(Archive& a) override { a("InfoCurrency", InfoCurrency); }
};

// A list of sprites that nothing reads.
class ItemData : public DataAsset {
public:
    DATA_ASSET_TYPE(ItemData)
    std::vector<AssetRef<Sprite>> items;
    void Visit(Archive& a) override { a("items", items); }
};
