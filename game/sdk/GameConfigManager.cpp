/*
 * Maps each tunable to a remote key and a built-in default and leaves the lookup to
 * FireBaseRemoteConfig. Nothing is cached, so a value can change between two calls once the remote
 * values open. The instance holds only the heart settings, while the level loop bounds are static
 * and outlive it.
 */
#include "game/sdk/GameConfigManager.h"

#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/FireBaseRemoteConfig.h"

namespace Kestro::Manager {

using Kestro::SDK::FireBaseRemoteConfig;

namespace {
const engine::StaticReset resetGameConfig([] { GameConfigManager::Reset(); });
} // namespace

// Creates the instance on first use. The reference must not be kept across Init or Reset, since
// both destroy the object behind it.
GameConfigManager& GameConfigManager::Instance() {
    if (!instance) instance = std::make_unique<GameConfigManager>();
    return *instance;
}

void GameConfigManager::Init() {
    // Puts TimePerHeart and MaxHeart back to 15 and 5 but leaves the static loop bounds alone;
    // Reset is what restores those.
    instance = std::make_unique<GameConfigManager>();
}

void GameConfigManager::Reset() {
    instance.reset();
    CONFIG_START_LEVEL_LOOP = 1;
    CONFIG_END_LEVEL_LOOP = 1;
}

int GameConfigManager::inter_start_level() const {
    // A remote "8" gives 8; text that is not a whole number, such as "8.5", gives 5.
    return FireBaseRemoteConfig::GetIntConfig("inter_start_level", 5);
}
int GameConfigManager::inter_capping() const {
    return FireBaseRemoteConfig::GetIntConfig("inter_capping", 60);
}
std::string GameConfigManager::CONFIG_SHOW_RATE_LEVEL() {
    // Returns the JSON text unparsed, to be read in the shape of RateConfig. The default applies
    // only when the key is unavailable, so an empty remote text comes back empty.
    return FireBaseRemoteConfig::GetStringConfig("CONFIG_SHOW_RATE_LEVEL", kDefaultShowRateLevel);
}
std::string GameConfigManager::CONFIG_UNLOCK_BOOSTER() const {
    return FireBaseRemoteConfig::GetStringConfig("CONFIG_UNLOCK_BOOSTER", kDefaultUnlockBooster);
}
std::string GameConfigManager::CONFIG_BUY_BOOSTER() const {
    return FireBaseRemoteConfig::GetStringConfig("CONFIG_BUY_BOOSTER", kDefaultBuyBooster);
}
int GameConfigManager::CONFIG_TIME_REVIVE() const {
    // From here on the remote keys differ from the method names, so renaming a method must leave
    // its key string alone.
    return FireBaseRemoteConfig::GetIntConfig("time_revive", 30);
}
int GameConfigManager::CONFIG_COIN_REVIVE() const {
    return FireBaseRemoteConfig::GetIntConfig("coin_revive", 800);
}
int GameConfigManager::CONFIG_LIMIT_REVIVE_LEVEL() const {
    return FireBaseRemoteConfig::GetIntConfig("limit_revive_level", 5);
}
int GameConfigManager::CONFIG_LIMIT_REVIVE_ADS() const {
    return FireBaseRemoteConfig::GetIntConfig("limit_revive_ads", 2);
}
int GameConfigManager::CONFIG_COIN_REFILL_HEART() const {
    return FireBaseRemoteConfig::GetIntConfig("coin_refill_heart", 1200);
}
int GameConfigManager::CONFIG_COIN_WIN() const {
    return FireBaseRemoteConfig::GetIntConfig("coin_win", 50);
}
// Credentials: read, never logged.
std::string GameConfigManager::CONFIG_ACCOUNT() const {
    return FireBaseRemoteConfig::GetStringConfig("account_admin", KESTRO_CHEAT_ACCOUNT);
}
std::string GameConfigManager::CONFIG_PASSWORD() const {
    return FireBaseRemoteConfig::GetStringConfig("password_admin", KESTRO_CHEAT_PASSWORD);
}

std::string GameConfigManager::UserFirstVersion() {
    // Written once and then kept: an install that stored "1.60.10" still returns it after Version
    // is raised, which is what makes it the first version and not the current one.
    if (!engine::PlayerPrefs::HasKey("first_version")) {
        std::string version = "1." + std::to_string(VersionDev) + "." + std::to_string(Version);
        engine::PlayerPrefs::SetString("first_version", version);
        return version;
    }
    return engine::PlayerPrefs::GetString("first_version");
}

} // namespace Kestro::Manager
