#pragma once
// Per-install tracking counters in plain preferences: levels started and won, the win streak, tries of
// the current level, the highest level reached, purchase and shop counts, per-resource spend and earn.
// Feeds the "win_streak" and "total_iap_value" user properties.
#include "game/sdk/ProductInfo.h"

#include <string>

class DataTracking {
public:
    static constexpr const char* LEVEL_REACH = "LevelReach";
    static constexpr const char* START_LEVEL_COUNT = "StartLevelCount";
    static constexpr const char* WIN_LEVEL_COUNT = "WinLevelCount";
    static constexpr const char* CURRENT_WINSTREAK = "CurrentWinstreak";
    static constexpr const char* CURRENT_TRY = "CurrentTry";
    static constexpr const char* OPEN_SHOP_AMOUNT = "OpenShopAmount";
    static constexpr const char* PAYING_TIME = "PayingTime";
    static constexpr const char* PAYING_AMOUNT = "PayingAmount";
    static constexpr const char* INTERACT_BUTTON_BUY = "InteractButtonBuy";
    static constexpr const char* INTERACT_POPUP_SALE = "InteractPopupSale";
    static constexpr const char* SPEND_TIME_PREFIX = "SpendTime_";
    static constexpr const char* SPEND_AMOUNT_PREFIX = "SpendAmount_";
    static constexpr const char* RESOURCE_AMOUNT_PREFIX = "ResourceAmount_";
    static constexpr const char* COIN = "coin";

    class UserLevel {
    public:
        static int LevelReach();
        static void LevelReach(int value);
        static int StartLevelCount();
        static void StartLevelCount(int value);
        static int WinLevelCount();
        static void WinLevelCount(int value);
        static int CurrentWinstreak();
        static void CurrentWinstreak(int value);
        static int CurrentTry();
        static void CurrentTry(int value);

        static void IncreaseStartLevel();
        static void IncreaseCurrentTry();
        static void IncreaseCurrentWinStreak();
        static void IncreaseWinLevel();
        // Raises only.
        static void UpdateLevelReach(int nextLevel);
        static void SetCurrentTry(int value);
        static void SetCurrentWinStreak(int value);
        // WinLevelCount / StartLevelCount; 0 while nothing was started.
        static float AverageWinrate();
    };

    class UserIap {
    public:
        static int OpenShopAmount();
        static void OpenShopAmount(int value);
        static int PayingTime();
        static void PayingTime(int value);
        static float PayingAmount();
        static void PayingAmount(float value);
        static int InteractButtonBuy();
        static void InteractButtonBuy(int value);
        static int InteractPopupSale();
        static void InteractPopupSale(int value);

        static void IncreaseOpenShopAmount();
        static void IncreasePayingTime();
        static void IncreasePayingAmount(float value);
        static void IncreaseInteractButtonBuy();
        static void IncreaseInteractPopupSale();
    };

    class UserResource {
    public:
        static int GetSpendTime(const std::string& resource);
        static void SetSpendTime(const std::string& resource, int value);
        static int GetSpendAmount(const std::string& resource);
        static void SetSpendAmount(const std::string& resource, int value);
        static int GetResourceAmount(const std::string& resource);
        static void SetResourceAmount(const std::string& resource, int value);
        // A positive amount only (else a warning).
        static void IncreaseSpendAmount(const std::string& resource, int amount);
        static void IncreaseSpendTime(const std::string& resource);
        static void IncreaseResourceAmount(const std::string& resource, int amount);
    };

    // Event hooks.
    static void OnLevelStart(int level);
    static void OnLevelWin(int level);
    static void OnLevelLose(int level);
    // Adds the product's price (its PriceSale number) to PayingAmount, then reports the total.
    static void OnPurchaseSuccessed(const Kestro::Monetization::Iap::ProductInfo& product);
    static void OnSpendResource(const std::string& resourceName, int amount);
    static void OnEarnResource(const std::string& resourceName, int amount);

    // The number in a price text ("$0.99", "2,49 €"); 0 when there is none.
    static float PriceOf(const std::string& priceText);
};
