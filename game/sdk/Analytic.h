#pragma once
// The game's analytics facade: play, economy, purchase and ad events and user properties, sent to the
// analytics service only while enabled and once the service has been initialised; otherwise dropped.
#include "platform/analytics/AnalyticsService.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kestro::SDK {
class FirebaseManager;
}

class Analytic {
public:
    using Parameter = platform::EventParameter;

    static inline bool IsEnabled = true;
    // Whether the SDK root's analytics service start-up has finished.
    static bool isFirebaseInitialized();
    // The SDK root's start-up component whose state opens the gate (null: closed).
    static void SetFirebaseManager(Kestro::SDK::FirebaseManager* manager);

    // Parameter builders of the service's three kinds.
    static Parameter Int(const std::string& name, std::int64_t value);
    static Parameter Double(const std::string& name, double value);
    static Parameter Text(const std::string& name, const std::string& value);

    // Sending primitives (gated).
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const Parameter& parameter);
    static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);
    // Cuts the key to 24 and the value to 36 characters.
    static void SetUserProperty(const std::string& key, const std::string& value);

    // Events.
    static void LogEventLevelStart(int level, const std::string& mode_play);
    static void LogEventUseWeapon(int level);
    static void LogEndGameWin(int level, double winRate, const std::string& mode_play, double timePlay);
    static void LogFirstWin(int level, const std::string& mode_play, double firstWinrate);
    static void LogEndGameLose(int level, const std::string& mode_play, double timePlay);
    static void LogEarnCurrency(double volume, const std::string& position, const std::string& currency);
    static void LogSpendCurrency(double volume, const std::string& position, const std::string& currency);
    static void LogFirstIAP(const std::string& id);
    static void LogIAPAttempt(const std::string& id);
    static void LogIAPFailed(const std::string& id, const std::string& reason);
    static void LogEventBuyItemMerge(int level, int coin, bool isByCoin);
    static void LogEventSellItemMerge(int level, int coin);
    static void LogAdShowStart(const std::string& location, const std::string& adsType,
                               const std::string& platform, const std::string& network);
    static void LogAdShowCompleted(const std::string& location, const std::string& adsType,
                                   const std::string& platform, const std::string& network, double valueInUSD);
    static void LogAdRewardReceived(const std::string& location, const std::string& adsType,
                                    const std::string& platform, const std::string& network);

    // User properties.
    static void SetLevelReach(int value);
    static void SetCurrentWinstreak(int value);
    // At least 1.
    static void SetDaysPlaying(int value);
    static void SetInstallVersion(const std::string& value);
    static void SetLevelMergeItem(int value);
    static void SetTotalIapValue(double value);
    static void SetWinRate(double value);
    static void SetPlayerSegmentation(const std::string& type);

    // Subscribes the purchase events to the purchase controller's hooks (once until the next reset).
    static void ListenToPurchases();

private:
    static bool Gate();
    static void Send(const std::string& eventName, const std::vector<Parameter>& parameters);
};
