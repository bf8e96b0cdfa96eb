/*
 * Finds a product by linear scan and returns a pointer into _productIDs, which resizing that
 * vector may invalidate.
 */
#include "game/sdk/IapConfig.h"

namespace Kestro::Monetization::Iap {

REGISTER_DATA_ASSET(IapConfig);

const ProductInfo* IapConfig::GetProductId(const std::string& packageID) const {
    for (const ProductInfo& info : _productIDs)
        if (info.ProductID == packageID) return &info;
    return nullptr;
}

} // namespace Kestro::Monetization::Iap
