/*
 * Starts the attribution SDK with its purchase connector and receives their callbacks. InitInfo
 * sets everything up in one guarded sequence and passes this object as listener; the callbacks
 * then write what they receive to the log. JSON payloads are parsed as well, but no game state is
 * changed by them.
 */
#include "game/sdk/AppsFlyerManager.h"

#include "engine/content/JsonFile.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

REGISTER_COMPONENT(AppsFlyerManager);

namespace {

void SdkLog(const std::string& callback, const std::string& text) {
    // An empty text leaves out the colon, so only the callback's name is logged.
    engine::Log::Info("[Attribution] " + callback + (text.empty() ? "" : ": " + text));
}

// Reads a JSON text into a dictionary; the result is not used further.
void ToDictionary(const std::string& text) {
    nlohmann::ordered_json parsed;
    (void)engine::ParseJsonText(text, "conversion data", parsed, nullptr);
}

} // namespace

void AppsFlyerManager::InitInfo() {
    engine::RunGuarded("[Attribution] start-up", [this] {
        auto& sdk = platform::Attribution::Instance();
        sdk.SetIsDebug(isDebug);
        // Passing null instead of this object turns the conversion data callbacks off when
        // getConversionData is false.
        sdk.InitSdk(devKey, appID, getConversionData ? this : nullptr);
        sdk.InitPurchaseConnector(this, platform::ConnectorStore::Google);
        // The two flags are combined so that subscriptions and one-time purchases are both logged.
        // The connector's options are set before it is built, and it is built before it starts
        // observing.
        sdk.SetAutoLogPurchaseRevenue(platform::AutoRenewableSubscriptions | platform::InAppPurchases);
        sdk.SetPurchaseRevenueValidationListeners(true);
        sdk.BuildPurchaseConnector();
        sdk.StartObservingTransactions();
        sdk.StartSdk();
    });
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    SdkLog("didReceiveConversionData", conversionData);
    ToDictionary(conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    SdkLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    SdkLog("onAppOpenAttribution", attributionData);
    ToDictionary(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    SdkLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerManager::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
    SdkLog("didReceivePurchaseRevenueValidationInfo", validationInfo);
    nlohmann::ordered_json info;
    // Text that does not parse, or whose top level is not an object, ends here; the raw text has
    // already been logged.
    if (!engine::ParseJsonText(validationInfo, "validation info", info, nullptr) || !info.is_object()) return;
    // Either validation result is read and dropped.
    if (info.contains("productPurchase") && !info["productPurchase"].is_null()) {
        // A field holding null counts as absent. If both fields are filled, only the in-app
        // purchase is logged.
        SdkLog("didReceivePurchaseRevenueValidationInfo", "in-app purchase validation");
    } else if (info.contains("subscriptionPurchase") && !info["subscriptionPurchase"].is_null()) {
        SdkLog("didReceivePurchaseRevenueValidationInfo", "subscription validation");
    }
}
