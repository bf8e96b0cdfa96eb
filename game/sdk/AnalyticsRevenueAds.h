#pragma once
// Paid ad impressions: each becomes an analytics impression event (sent straight to the service, not
// through the facade's gate) and an attribution ad-revenue record in US dollars.
#include "platform/attribution/Attribution.h"

#include <string>

// One paid impression, filled by an ad adapter.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    platform::MediationNetwork AdMediation = platform::MediationNetwork::Custom;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0; // US dollars
    std::string AdFormat; // the name of the ad kind ("Interstitial", "Rewarded", "Banner", "AOA")
};

class AnalyticsRevenueAds {
public:
    static inline std::string AppsflyerID;
    static inline std::string FirebaseID;

    // SendEventRealtime, then SendEventRevenueAF.
    static void SendEvent(const ImpressionData& data);
    // "ad_impression_pelrin_max" (mediation SDK impressions only), then "ad_impression".
    static void SendEventRealtime(const ImpressionData& data);
    static void SendEventRevenueAF(const ImpressionData& data);

    // Dormant helpers.
    // Keeps the attribution install id and the analytics instance id once known.
    static void Init();
    static void SendRevAOA(double rev, platform::MediationNetwork mediationNetwork);
    static float GetRevenueCache(const std::string& adFormat);
    static void SetRevenueCache(const std::string& adFormat, float rev);
    static std::string GetTimeLogin(const std::string& adFormat);
    static void SetTimeLogin(const std::string& adFormat, const std::string& time);
    // Whether at least maxDays whole days passed from the text's calendar day to now; false for an empty
    // text, true for one that does not parse.
    static bool CheckConditionDay(const std::string& stringTimeCheck, int maxDays);
};
