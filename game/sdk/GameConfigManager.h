#pragma once
// The game's tunable numbers and texts: each reads one remote key anew on every access, with a built-in
// default until remote values are available.
#include "engine/content/Archive.h"

#include <memory>
#include <string>

// The cheat-panel login defaults are settings of the build.
#ifndef KESTRO_CHEAT_ACCOUNT
#define KESTRO_CHEAT_ACCOUNT ""
#endif
#ifndef KESTRO_CHEAT_PASSWORD
#define KESTRO_CHEAT_PASSWORD ""
#endif

namespace Kestro::Manager {

// The shape of "CONFIG_SHOW_RATE_LEVEL".
struct RateConfig {
    bool IsOn = false;
    int IndexMap = 0;
    int QuantityLevelReset = 0;
    void Visit(engine::Archive& a) {
        a("IsOn", IsOn);
        a("IndexMap", IndexMap);
        a("QuantityLevelReset", QuantityLevelReset);
    }
};

class GameConfigManager {
public:
    static GameConfigManager& Instance();
    // Replaces the instance with a new one.
    static void Init();

    int TimePerHeart = 15;
    int MaxHeart = 5;

    static constexpr int VersionDev = 60;
    static constexpr int Version = 10;
    static inline int CONFIG_START_LEVEL_LOOP = 1;
    static inline int CONFIG_END_LEVEL_LOOP = 1;

    static constexpr const char* kDefaultShowRateLevel =
        R"({"IsOn":true,"IndexMap":4,"QuantityLevelReset":10})";
    static constexpr const char* kDefaultUnlockBooster =
        R"({"IndexLevelBooster1":0,"IndexLevelBooster2":0,"IndexLevelBooster3":0,"IndexLevelBooster4":0})";
    static constexpr const char* kDefaultBuyBooster =
        R"({"Price_Booster_1":900,"Price_Booster_2":1200,"Price_Booster_3":1500,"Price_Booster_4":9999})";

    int inter_start_level() const;
    int inter_capping() const;
    static std::string CONFIG_SHOW_RATE_LEVEL();
    std::string CONFIG_UNLOCK_BOOSTER() const;
    std::string CONFIG_BUY_BOOSTER() const;
    int CONFIG_TIME_REVIVE() const;
    int CONFIG_COIN_REVIVE() const;
    int CONFIG_LIMIT_REVIVE_LEVEL() const;
    int CONFIG_LIMIT_REVIVE_ADS() const;
    int CONFIG_COIN_REFILL_HEART() const;
    int CONFIG_COIN_WIN() const;
    std::string CONFIG_ACCOUNT() const;
    std::string CONFIG_PASSWORD() const;

    // The plain preference "first_version"; when absent it is stored as "1.60.10" and returned.
    static std::string UserFirstVersion();

    static void Reset();

private:
    static inline std::unique_ptr<GameConfigManager> instance;
};

} // namespace Kestro::Manager
