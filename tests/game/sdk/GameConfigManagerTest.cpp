// Tuning values: built-in defaults until remote values are available, remote overrides after, defaults
// again for unparsable numbers.
#include "game/sdk/GameConfigManager.h"
#include "EngineFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/ConstantString.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <functional>
#include <string>

using Kestro::Manager::GameConfigManager;
using Kestro::SDK::FireBaseRemoteConfig;
using Json = nlohmann::ordered_json;

namespace {

// Checks the GameConfigManager getters against one table, kTunings, that lists each remote key
// with its getter, its default and an override. The tests place remote values with
// RemoteValues::Overlay, and Fetch makes them available to the getters. Each getter's result is
// turned into text, so numbers and strings go through the same loops. The last test covers the
// values that don't come from remote configuration.
class GameConfigManagerTest : public EngineTest {
protected:
    // One frame of latency keeps the fetch inside the ten frames that Fetch waits.
    void SetUp() override {
        EngineTest::SetUp();
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
    }
    void Fetch() {
        FireBaseRemoteConfig::FetchDataReal();
        Frames(10);
        ASSERT_TRUE(FireBaseRemoteConfig::IsInitSuccess());
    }
};

// The remote value is JSON because a key may hold a number or a text. Both expected results are
// texts, in the form that read returns.
struct Tuning {
    const char* key;
    std::function<std::string(GameConfigManager&)> read;
    std::string byDefault;
    Json remote;
    std::string overridden;
};

// Wraps a getter for an int so that it fits the read field; the object is passed in at each call
// and is not captured. Text does the same for getters that already return a string.
std::function<std::string(GameConfigManager&)> Int(int (GameConfigManager::*get)() const) {
    return [get](GameConfigManager& c) { return std::to_string((c.*get)()); };
}
std::function<std::string(GameConfigManager&)> Text(std::string (GameConfigManager::*get)() const) {
    return [get](GameConfigManager& c) { return (c.*get)(); };
}

// The remote inter_capping is the text "45", which shows that number getters also accept digits in
// a string. A remote JSON text replaces the default as a whole: once {"IndexLevelBooster1":3}
// arrives, the other three boosters are no longer in the result.
const Tuning kTunings[] = {
    {"inter_start_level", Int(&GameConfigManager::inter_start_level), "5", 3, "3"},
    {"inter_capping", Int(&GameConfigManager::inter_capping), "60", "45", "45"},
    {"time_revive", Int(&GameConfigManager::CONFIG_TIME_REVIVE), "30", 20, "20"},
    {"coin_revive", Int(&GameConfigManager::CONFIG_COIN_REVIVE), "800", 500, "500"},
    {"limit_revive_level", Int(&GameConfigManager::CONFIG_LIMIT_REVIVE_LEVEL), "5", 9, "9"},
    {"limit_revive_ads", Int(&GameConfigManager::CONFIG_LIMIT_REVIVE_ADS), "2", 4, "4"},
    {"coin_refill_heart", Int(&GameConfigManager::CONFIG_COIN_REFILL_HEART), "1200", 1000, "1000"},
    {"coin_win", Int(&GameConfigManager::CONFIG_COIN_WIN), "50", 75, "75"},
    {"CONFIG_SHOW_RATE_LEVEL", [](GameConfigManager&) { return GameConfigManager::CONFIG_SHOW_RATE_LEVEL(); },
     R"({"IsOn":true,"IndexMap":4,"QuantityLevelReset":10})", R"({"IsOn":false})", R"({"IsOn":false})"},
    {"CONFIG_UNLOCK_BOOSTER", Text(&GameConfigManager::CONFIG_UNLOCK_BOOSTER),
     R"({"IndexLevelBooster1":0,"IndexLevelBooster2":0,"IndexLevelBooster3":0,"IndexLevelBooster4":0})",
     R"({"IndexLevelBooster1":3})", R"({"IndexLevelBooster1":3})"},
    {"CONFIG_BUY_BOOSTER", Text(&GameConfigManager::CONFIG_BUY_BOOSTER),
     R"({"Price_Booster_1":900,"Price_Booster_2":1200,"Price_Booster_3":1500,"Price_Booster_4":9999})",
     R"({"Price_Booster_1":1})", R"({"Price_Booster_1":1})"},
    {"account_admin", Text(&GameConfigManager::CONFIG_ACCOUNT), KESTRO_CHEAT_ACCOUNT, "tester", "tester"},
    {"password_admin", Text(&GameConfigManager::CONFIG_PASSWORD), KESTRO_CHEAT_PASSWORD, "pw", "pw"},
};

TEST_F(GameConfigManagerTest, DefaultsUntilFetchedThenRemoteOverridesAtTheNextRead) {
    Json remote = Json::object();
    for (const Tuning& t : kTunings)
        remote[t.key] = t.remote;
    platform::RemoteValues::Overlay(remote);
    // The same instance is read before and after the fetch, so a getter that kept its first result
    // would fail the second loop.
    auto& config = GameConfigManager::Instance();
    // The remote values are already in place at this point, yet the defaults must still hold
    // because nothing has been fetched.
    for (const Tuning& t : kTunings)
        EXPECT_EQ(t.read(config), t.byDefault) << t.key << " before the fetch";
    Fetch();
    for (const Tuning& t : kTunings)
        EXPECT_EQ(t.read(config), t.overridden) << t.key << " after the fetch";
}

TEST_F(GameConfigManagerTest, UnparsableRemoteNumbersGiveTheDefaults) {
    Json remote = Json::object();
    // Puts an x before each numeric override, so 3 becomes "x3" and can't be read as a number.
    // Text settings are left out, since any text is a valid value for them.
    for (const Tuning& t : kTunings)
        if (t.remote.is_number()) remote[t.key] = std::string("x").append(t.remote.dump());
    // Its override in the table is a text, so the loop above passes over it and it is added by
    // hand.
    remote["inter_capping"] = "sixty";
    platform::RemoteValues::Overlay(remote);
    Fetch();
    auto& config = GameConfigManager::Instance();
    // Only keys that were given a bad value are checked; the others keep their defaults for lack
    // of a remote value.
    for (const Tuning& t : kTunings)
        if (remote.contains(t.key)) {
            EXPECT_EQ(t.read(config), t.byDefault) << t.key;
        }
}

TEST_F(GameConfigManagerTest, FixedValuesAndFirstVersion) {
    auto& config = GameConfigManager::Instance();
    EXPECT_EQ(config.TimePerHeart, 15);
    EXPECT_EQ(config.MaxHeart, 5);
    EXPECT_EQ(GameConfigManager::CONFIG_START_LEVEL_LOOP, 1);
    EXPECT_EQ(GameConfigManager::CONFIG_END_LEVEL_LOOP, 1);
    EXPECT_STREQ(ConstantString::rw_ads_revive, "rw_ads_revive_");

    EXPECT_EQ(GameConfigManager::UserFirstVersion(), "1.60.10");
    // Reading the first version also stores it. From then on the stored text wins, as the change
    // to "1.2.3" shows.
    EXPECT_EQ(engine::PlayerPrefs::GetString("first_version"), "1.60.10");
    engine::PlayerPrefs::SetString("first_version", "1.2.3");
    EXPECT_EQ(GameConfigManager::UserFirstVersion(), "1.2.3");
}

} // namespace
