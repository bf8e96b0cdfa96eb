#pragma once
// A store product as the game sells it: store id, kind, display price and the items it grants.
#include "game/Common.h"
#include "game/foundation/Item.h"
#include "platform/store/Store.h"

#include <string>
#include <vector>

namespace Kestro::Monetization::Iap {

struct ProductInfo {
    std::string ProductID;
    platform::ProductType ProductType = platform::ProductType::Consumable;
    std::string PriceSale;
    std::vector<Item> items;

    void Visit(Archive& a) {
        a("ProductID", ProductID);
        a("ProductType", ProductType);
        a("PriceSale", PriceSale);
        a("items", items);
    }
};

} // namespace Kestro::Monetization::Iap
