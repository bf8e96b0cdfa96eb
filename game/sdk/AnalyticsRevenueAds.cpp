/*
 * Reports paid ad impressions twice, once as analytics events and once as an attribution revenue
 * record, both built from the same ImpressionData. SendEvent runs the two in that order. The
 * remaining methods stand apart from this path: Init fills the two static ids, and the others keep
 * a revenue figure and a login time per ad format in PlayerPrefs.
 */
#include "game/sdk/AnalyticsRevenueAds.h"

#include "engine/core/Clock.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/analytics/AnalyticsService.h"

#include <vector>

namespace {

// Empties both ids so that values from an earlier run do not linger; Init has to run again to fill
// them.
const engine::StaticReset resetIds([] {
    AnalyticsRevenueAds::AppsflyerID.clear();
    AnalyticsRevenueAds::FirebaseID.clear();
});

} // namespace

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data) {
    SendEventRealtime(data);
    SendEventRevenueAF(data);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    using platform::AnalyticsJson;
    // Values are encoded as JSON text, as the service's parameters require; the revenue stays a
    // number while the rest become strings.
    const std::vector<platform::EventParameter> parameters = {
        {"ad_platform", AnalyticsJson(platform::MediationNetworkName(data.AdMediation))},
        {"ad_source", AnalyticsJson(data.NetworkName)},
        {"ad_unit_name", AnalyticsJson(data.AdUnitIdentifier)},
        {"currency", AnalyticsJson("USD")},
        {"value", AnalyticsJson(data.Revenue)},
        {"placement", AnalyticsJson(data.Placement)},
        {"country_code", AnalyticsJson(data.CountryCode)},
        {"ad_format", AnalyticsJson(data.AdFormat)},
    };
    engine::RunGuarded("[AnalyticsRevenueAds] ad_impression", [&] {
        auto& service = platform::AnalyticsService::Instance();
        // An impression mediated by Max is logged under both names with the same parameters; other
        // networks get only the general event.
        if (data.AdMediation == platform::MediationNetwork::Max)
            service.LogEvent("ad_impression_pelrin_max", parameters);
        service.LogEvent("ad_impression", parameters);
    });
}

void AnalyticsRevenueAds::SendEventRevenueAF(const ImpressionData& data) {
    engine::RunGuarded("[AnalyticsRevenueAds] ad revenue record", [&] {
        // Network, mediation, currency and amount form the record itself; country, unit, format
        // and placement go along as extra text values.
        platform::AdRevenueData record{data.NetworkName, data.AdMediation, "USD", data.Revenue};
        platform::Attribution::Instance().LogAdRevenue(record, {{"country", data.CountryCode},
                                                                {"ad_unit", data.AdUnitIdentifier},
                                                                {"ad_type", data.AdFormat},
                                                                {"placement", data.Placement}});
    });
}

void AnalyticsRevenueAds::Init() {
    engine::RunGuarded("[AnalyticsRevenueAds] Init", [] {
        AppsflyerID = platform::Attribution::Instance().InstallId();
        auto task = platform::AnalyticsService::Instance().GetAnalyticsInstanceIdAsync();
        // The install id is available at once, but the analytics id arrives later, so FirebaseID
        // stays as it was until the task completes, and also if it fails. The lambda holds its own
        // copy of the task because the local one is gone when Init returns.
        task.OnCompleted([task] {
            if (task.IsFaulted()) {
                engine::Log::Error("[AnalyticsRevenueAds] the analytics instance id failed");
                return;
            }
            FirebaseID = task.Result();
        });
    });
}

void AnalyticsRevenueAds::SendRevAOA(double rev, platform::MediationNetwork mediationNetwork) {
    engine::RunGuarded("[AnalyticsRevenueAds] app-open revenue record", [&] {
        // App-open revenue is recorded under the fixed network name "appopenads", with no extra
        // values.
        platform::Attribution::Instance().LogAdRevenue({"appopenads", mediationNetwork, "USD", rev}, {});
    });
}

// Each format has its own key, so "Banner" is kept under "revenueAdBanner"; a format never stored
// gives 0.
float AnalyticsRevenueAds::GetRevenueCache(const std::string& adFormat) {
    return engine::PlayerPrefs::GetFloat("revenueAd" + adFormat, 0.0f);
}

void AnalyticsRevenueAds::SetRevenueCache(const std::string& adFormat, float rev) {
    engine::PlayerPrefs::SetFloat("revenueAd" + adFormat, rev);
}

std::string AnalyticsRevenueAds::GetTimeLogin(const std::string& adFormat) {
    // Without a stored time the current one is returned but not saved, so the answer moves on with
    // each call until SetTimeLogin is used.
    return engine::PlayerPrefs::GetString("time_login_check_rev" + adFormat, engine::Clock::Now().ToIso8601());
}

void AnalyticsRevenueAds::SetTimeLogin(const std::string& adFormat, const std::string& time) {
    engine::PlayerPrefs::SetString("time_login_check_rev" + adFormat, time);
}

bool AnalyticsRevenueAds::CheckConditionDay(const std::string& stringTimeCheck, int maxDays) {
    if (stringTimeCheck.empty()) return false;
    engine::DateTime when;
    if (!engine::DateTime::TryParseIso8601(stringTimeCheck, when)) return true;
    // A UTC time is made local first, so that Date() takes the local calendar day.
    if (when.Kind() == engine::DateTimeKind::Utc) when = engine::Clock::ToLocal(when);
    // Counted from midnight of the stored day, not from its hour: a time of 23:00 checked at 01:00
    // the next day gives 25 hours, hence 1 day, and meets maxDays 1 after only two hours.
    const engine::TimeSpan passed = engine::Clock::Now() - when.Date();
    return passed.Days() >= maxDays;
}
