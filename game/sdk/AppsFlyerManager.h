#pragma once
// Starts the attribution service and its purchase connector during SDK start-up; the service's callbacks
// only log.
#include "game/Common.h"
#include "platform/attribution/Attribution.h"

#include <string>

// The attribution dev key is a setting of the build; empty unless given.
#ifndef KESTRO_ATTRIBUTION_DEV_KEY
#define KESTRO_ATTRIBUTION_DEV_KEY ""
#endif

class AppsFlyerManager : public Behaviour, public platform::IAttributionListener {
public:
    COMPONENT_TYPE(AppsFlyerManager)

    void Visit(Archive& a) override {
        a("devKey", devKey);
        a("appID", appID);
        a("UWPAppID", UWPAppID);
        a("macOSAppID", macOSAppID);
        a("isDebug", isDebug);
        a("getConversionData", getConversionData);
    }

    std::string devKey = KESTRO_ATTRIBUTION_DEV_KEY;
    std::string appID;
    std::string UWPAppID;
    std::string macOSAppID;
    bool isDebug = false;
    bool getConversionData = false;

    // Debug mode, initialisation, the purchase connector, start. Called once by the SDK start-up.
    void InitInfo();

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) override;
};
