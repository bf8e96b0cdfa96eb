#pragma once
// Attribution events: plain, once per install, and watch-count milestones. Most hooks are empty.
#include <string>

namespace Kestro::SDK {

class AnalyticsManager {
public:
    // Sends the attribution event `key` with "af_quantity" = "1".
    static void SendEventAppsflyer(const std::string& key);
    static void LogEventByNameNotFilter(const std::string& key);
    // Once per install (plain preference "af_" + key).
    static void LogEventByNameFilter(const std::string& key);
    static bool IS_Pushed(const std::string& key);
    static void Temp_Save(const std::string& key);

    // Counters with milestone events "watch_inter_N" / "watch_rw_N".
    static void LogInterCount();
    static void LogRewardCount();
    // Counts a purchase ("count_iap", "first_purchase"); sends nothing.
    static void LogPurchase(const std::string& productid, const std::string& pos);
    static void InitProperty();

    static bool IsLog() { return false; }

    // Hooks that do nothing.
    static void LogStartLevel() {}
    static void LogStartLevel(int) {}
    static void LogStartLevel(int, int) {}
    static void LogEventParam(const std::string&, const std::string&, const std::string&) {}
    static void LogBoosterUse(const std::string&) {}
    static void ShowAdsLog(const std::string&) {}
    static void LogEventByName(const std::string&) {}
    static void SetUserProperty(const std::string&, const std::string&) {}
    static void LogSpinLuckyWheel() {}
    static void LogEvent(const std::string&) {}
    static void LogEvent(const std::string&, const std::string&, const std::string&) {}
    static void LogEvent(const std::string&, const std::string&, int) {}
    static void LogInterRequest() {}
    static void LogInterResponse() {}
    static void LogInterFail() {}
    static void LogInterCache() {}
    static void LogInterShow() {}
    static void LogInterComplete() {}
    static void LogRwRequest() {}
    static void LogRwResponse() {}
    static void LogRwFail() {}
    static void LogSwCache() {}
    static void LogRwShow() {}
    static void LogRwComplete() {}
    // Read the game's level (given by the caller) and send nothing.
    static void HiddenStarted(int) {}
    static void HiddenPlayed(int) {}
};

} // namespace Kestro::SDK
