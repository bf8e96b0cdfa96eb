#pragma once
// The monetisation settings in one asset (catalogue key "MonetizationConfig"): the ad and purchase
// configurations and the privacy and terms links, opened in the browser when they are valid links.
#include "game/Common.h"
#include "game/sdk/AdsConfig.h"
#include "game/sdk/IapConfig.h"

#include <string>

namespace Kestro::Monetization {

class MonetizationConfig : public DataAsset {
public:
    DATA_ASSET_TYPE(MonetizationConfig)
    static constexpr const char* kKey = "MonetizationConfig";

    AssetRef<AdsDatabase::AdsConfig> adsConfig;
    AssetRef<Iap::IapConfig> iapConfig;
    std::string PrivacyLink = "https://example.com/privacy";
    std::string TermsOfUseLink = "https://example.com/terms";

    void Visit(Archive& a) override {
        a("adsConfig", adsConfig);
        a("iapConfig", iapConfig);
        a("PrivacyLink", PrivacyLink);
        a("TermsOfUseLink", TermsOfUseLink);
    }

    AdsDatabase::AdsConfig* AdsConfig() const { return adsConfig.get(); }
    Iap::IapConfig* IapConfig() const { return iapConfig.get(); }

    // True for an empty link; otherwise whether it is an http, https or ftp address (any case).
    static bool IsValidURL(const std::string& url);
    void OpenPrivacyLink() const;
    void OpenTermsLink() const;
};

} // namespace Kestro::Monetization
