#pragma once
// The products the game registers with the store (catalogue key "IapConfig").
#include "game/sdk/ProductInfo.h"

#include <string>
#include <vector>

namespace Kestro::Monetization::Iap {

class IapConfig : public DataAsset {
public:
    DATA_ASSET_TYPE(IapConfig)
    static constexpr const char* kKey = "IapConfig";

    std::vector<ProductInfo> _productIDs;

    void Visit(Archive& a) override { a("_productIDs", _productIDs); }

    const std::vector<ProductInfo>& GetProductId() const { return _productIDs; }
    // The first product with this id, or null.
    const ProductInfo* GetProductId(const std::string& packageID) const;
};

} // namespace Kestro::Monetization::Iap
