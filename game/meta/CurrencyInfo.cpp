/*
 * Finds an item type's display record by scanning the list in order, so of two entries with one
 * type the earlier wins.
 */
#include "game/meta/CurrencyInfo.h"

REGISTER_DATA_ASSET(DataCurrencyInfoRewards);
REGISTER_DATA_ASSET(ItemData);

const CurrencyInfo* DataCurrencyInfoRewards::GetInfo(EItem type) const {
    for (const CurrencyInfo& info : InfoCurrency)
        if (info.type == type) return &info;
    return nullptr;
}
