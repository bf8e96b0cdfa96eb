#pragma once
// Gathers the user's consent through the ad network's consent SDK before the ad facade starts any
// provider: an information update, then the form when one is available.
#include "game/Common.h"
#include "game/sdk/AdsConfig.h"

#include <string>

class GoogleMobileAdsConsentController : public Behaviour {
public:
    COMPONENT_TYPE(GoogleMobileAdsConsentController)

    AssetRef<Kestro::Monetization::AdsDatabase::AdsConfig> AdsConfig;
    // (success, message); lock-free, so listeners may come and go from any thread.
    Event<bool, const std::string&> OnConsentGatheringComplete;

    bool IsConsentRequired() const { return isConsentRequired; }
    void SetIsConsentRequired(bool value) { isConsentRequired = value; }
    bool IsReady() const { return isReady; }

    void Visit(Archive& a) override { a("AdsConfig", AdsConfig); }

    void GatherConsent();
    void LoadConsentForm();
    void CompleteConsentGathering();
    bool CanRequestAds() const;
    void ResetConsent();

private:
    void Fail(const std::string& message);
    bool isConsentRequired = false;
    bool isReady = false;
};
