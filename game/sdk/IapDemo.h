#pragma once
// The purchase test screen: buys the first product of the purchase controller's config (hiding the
// no-ads button once bought), buys the second, restores purchases (showing the no-ads button again) and
// refreshes the two price texts.
#include "game/Common.h"

namespace Kestro::Monetization::Iap {

class Demo : public Behaviour {
public:
    // Spelled out: the ad test screen's Demo has the same name.
    static constexpr const char* kTypeName = "Kestro::Monetization::Iap::Demo";
    const char* TypeName() const override { return kTypeName; }

    Ref<Button> buyNoAdsButton;
    Ref<Button> buySecondButton;
    Ref<Button> restoreButton;
    Ref<Button> refreshPricesButton;
    Ref<Text> priceNoAdsText;
    Ref<Text> priceSecondText;

    void Visit(Archive& a) override {
        a("buyNoAdsButton", buyNoAdsButton);
        a("buySecondButton", buySecondButton);
        a("restoreButton", restoreButton);
        a("refreshPricesButton", refreshPricesButton);
        a("priceNoAdsText", priceNoAdsText);
        a("priceSecondText", priceSecondText);
    }

    void BuyNoAds();
    void BuySecond();
    void Restore();
    void RefreshPrices();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The id of the config's product at `index`, or empty.
    static std::string ProductAt(std::size_t index);
    void Buy(std::size_t index, bool hideNoAdsButton);
};

} // namespace Kestro::Monetization::Iap
