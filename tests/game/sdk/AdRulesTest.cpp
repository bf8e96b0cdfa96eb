// The ad rules: no-ads, enabled kinds, level and day thresholds, start-up delay, capping, remote
// overrides, first-open tracking and a missing config.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/AdRulesController.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

using namespace engine;

using Kestro::Monetization::AdsDatabase::AdsConfig;
using Kestro::Monetization::Controllers::AdRulesController;

namespace {

// The kinds the loaded config is expected to have switched on. MRec is left out, and the "inactive
// medium rectangle" row relies on that.
constexpr AdsType kDefaultActive = AdsType::Interstitial | AdsType::Rewarded | AdsType::Banner | AdsType::AOA;

// Every test starts with the catalog loaded and one controller whose config resolves. The tests
// then change prefs, config fields or remote values, let frames pass and query the controller.
// RulesTable restarts the engine for each row and creates its own controller, so it must not touch
// `rules`.
class AdRulesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // The catalog has to be loaded before the config key is resolved below. A fatal failure
        // here also makes gtest skip the test body.
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        rules = GameObject::Create("Rules")->AddComponent<AdRulesController>();
        rules->adsConfig.SetKey(AdsConfig::kKey);
        ASSERT_NE(rules->adsConfig.get(), nullptr);
    }
    // Runs one frame of 1 s per second asked for, so 41 s costs 41 frames.
    void WaitSeconds(int seconds) { Frames(seconds, 1.0f); }
    // Maps a single kind to its query. A combination of flags falls to the default and yields
    // false without asking the controller, so table rows must name exactly one kind.
    static bool Allowed(AdRulesController& r, AdsType kind) {
        switch (kind) {
        case AdsType::Interstitial: return r.CanShowInterstitial();
        case AdsType::Rewarded: return r.CanShowRewared();
        case AdsType::Banner: return r.CanShowBanner();
        case AdsType::AOA: return r.CanShowAOA();
        case AdsType::MRec: return r.CanShowMRec();
        default: return false;
        }
    }
    AdRulesController* rules = nullptr;
};

TEST_F(AdRulesTest, RulesTable) {
    using Setup = std::function<void(AdRulesController&, AdsConfig&)>;
    auto noAds = [](AdRulesController&, AdsConfig&) { KestroPlayerPrefs::SetBool("no_ads", true); };
    auto none = [](AdRulesController&, AdsConfig&) {};
    // Returns a setup that backdates the first open against a threshold of 2 days: 1 day ago is
    // refused, 3 days ago is allowed. The inner lambda reads the clock when the row runs, after
    // that row's engine restart, and copies `daysAgo` because the parameter is gone by then.
    auto firstOpen = [](double daysAgo) {
        return [daysAgo](AdRulesController&, AdsConfig& c) {
            c.interstitialDayActive = 2;
            PlayerPrefs::SetString(AdRulesController::PREF_FIRST_OPEN_DATE,
                                   Clock::UtcNow().AddDays(-daysAgo).ToIso8601());
        };
    };
    struct Case {
        const char* name;
        Setup setup;
        int seconds;
        AdsType kind;
        bool expected;
    };
    // Rows mostly come in pairs that differ in one input, so a wrong answer points at one rule.
    // Most wait 41 s to get past the first-session delay, which would otherwise refuse an
    // interstitial first. In the capping rows, a last show at 31 leaves a gap of 10 s and is
    // refused, while one at 11 leaves 30 s and is allowed.
    const Case cases[] = {
        {"first session delay holds at 39 s", none, 39, AdsType::Interstitial, false},
        {"first session delay over at 41 s", none, 41, AdsType::Interstitial, true},
        {"later session uses the start delay", [](AdRulesController&, AdsConfig& c) {
             // Waiting 10 s passes this 5 s delay but not the first-session one, so the session
             // flag alone decides between this row and the next.
             c.interstitialStartDelay = 5;
             PlayerPrefs::SetInt(AdRulesController::PREF_IS_FIRST_SESSION, 0);
         }, 10, AdsType::Interstitial, true},
        {"first session ignores the start delay", [](AdRulesController&, AdsConfig& c) {
             c.interstitialStartDelay = 5;
             PlayerPrefs::SetInt(AdRulesController::PREF_IS_FIRST_SESSION, 1);
         }, 10, AdsType::Interstitial, false},
        {"no-ads refuses interstitial", noAds, 41, AdsType::Interstitial, false},
        {"no-ads refuses banner", noAds, 41, AdsType::Banner, false},
        {"no-ads refuses app-open", noAds, 41, AdsType::AOA, false},
        {"no-ads keeps rewarded", noAds, 41, AdsType::Rewarded, true},
        {"no_ads_inter does not refuse", [](AdRulesController&, AdsConfig&) {
             KestroPlayerPrefs::SetBool("no_ads_inter", true);
             KestroPlayerPrefs::SetBool("no_ads_vip", true);
         }, 41, AdsType::Banner, true},
        {"inactive interstitial", [](AdRulesController&, AdsConfig& c) { c.activeAds = AdsType::Rewarded; }, 41,
         AdsType::Interstitial, false},
        {"inactive rewarded", [](AdRulesController&, AdsConfig& c) { c.activeAds = AdsType::Banner; }, 41,
         AdsType::Rewarded, false},
        {"inactive medium rectangle", none, 41, AdsType::MRec, false},
        {"active medium rectangle", [](AdRulesController&, AdsConfig& c) { c.activeAds = AdsType::MRec; }, 0,
         AdsType::MRec, true},
        {"level below threshold", [](AdRulesController&, AdsConfig& c) {
             c.interstitialLevelActive = 3;
             KestroPlayerPrefs::SetInt(AdRulesController::PREF_CURRENT_LEVEL, 2);
         }, 41, AdsType::Interstitial, false},
        {"level at threshold", [](AdRulesController&, AdsConfig& c) {
             // The threshold is inclusive: level 3 meets 3, while level 2 in the row above does
             // not.
             c.interstitialLevelActive = 3;
             KestroPlayerPrefs::SetInt(AdRulesController::PREF_CURRENT_LEVEL, 3);
         }, 41, AdsType::Interstitial, true},
        {"level hook wins", [](AdRulesController&, AdsConfig& c) {
             // The saved level 5 would pass the threshold of 3; the refusal shows that the hook's
             // 2 is used instead.
             c.interstitialLevelActive = 3;
             KestroPlayerPrefs::SetInt(AdRulesController::PREF_CURRENT_LEVEL, 5);
             AdRulesController::CurrentLevelHook = [] { return 2; };
         }, 41, AdsType::Interstitial, false},
        {"installed 1 day ago, threshold 2", firstOpen(1), 41, AdsType::Interstitial, false},
        {"installed 3 days ago, threshold 2", firstOpen(3), 41, AdsType::Interstitial, true},
        {"unparsable first-open date skips the day test", [](AdRulesController&, AdsConfig& c) {
             c.interstitialDayActive = 2;
             PlayerPrefs::SetString(AdRulesController::PREF_FIRST_OPEN_DATE, "yesterday");
         }, 41, AdsType::Interstitial, true},
        {"capped 10 s after the last", [](AdRulesController& r, AdsConfig&) { r.lastInterstitialTime = 31; }, 41,
         AdsType::Interstitial, false},
        {"free 30 s after the last", [](AdRulesController& r, AdsConfig&) { r.lastInterstitialTime = 11; }, 41,
         AdsType::Interstitial, true},
    };
    // Declared outside the loop so that a row's directory object still exists when the next row
    // tears the engine down.
    std::vector<std::unique_ptr<testsupport::TempDir>> caseDirs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base class versions are called by name to restart the engine without running this
        // fixture's own SetUp, which would add a second controller. The last SetUp is matched by
        // the fixture's final TearDown.
        EngineTest::TearDown();
        EngineTest::SetUp();
        caseDirs.push_back(std::make_unique<testsupport::TempDir>()); // fresh saved state per case
        // The folder is swapped before the controller is created and the setup writes its prefs,
        // so a flag such as no_ads cannot reach later rows.
        engine::Runtime::ReleaseDataFolder();
        engine::Runtime::UseDataFolder(caseDirs.back()->Path());
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // The hook is static and belongs to no controller, so replacing the controller does not
        // clear it.
        AdRulesController::CurrentLevelHook = nullptr;
        auto* r = GameObject::Create("Rules")->AddComponent<AdRulesController>();
        r->adsConfig.SetKey(AdsConfig::kKey);
        AdsConfig* config = r->adsConfig.get();
        ASSERT_NE(config, nullptr);
        // Setups write straight into the config object, so this catches an edit carried over from
        // an earlier row.
        ASSERT_EQ(config->activeAds, kDefaultActive) << "a fresh asset per case";
        // Setup runs before the wait, so the delays and times it sets are in force while the clock
        // advances.
        c.setup(*r, *config);
        WaitSeconds(c.seconds);
        EXPECT_EQ(Allowed(*r, c.kind), c.expected);
    }
    AdRulesController::CurrentLevelHook = nullptr;
}

// The show is recorded at 41 s. At 70 s, 29 s later, the next is refused; at 71 s the gap is
// exactly 30 s and it is allowed, so the cap's limit is inclusive.
TEST_F(AdRulesTest, FirstInterstitialAfterDelayThenCappedUntil30sLater) {
    WaitSeconds(41);
    ASSERT_TRUE(rules->CanShowInterstitial());
    rules->RecordInterstitialShown();
    WaitSeconds(29);
    EXPECT_FALSE(rules->CanShowInterstitial());
    WaitSeconds(1);
    EXPECT_TRUE(rules->CanShowInterstitial());
}

TEST_F(AdRulesTest, RemoteValuesOverrideThresholdsOnTheNextRead) {
    // Level 2 passes the config's own threshold, as the first assertion proves, and fails once the
    // remote value raises it to 3.
    KestroPlayerPrefs::SetInt(AdRulesController::PREF_CURRENT_LEVEL, 2);
    WaitSeconds(41);
    ASSERT_TRUE(rules->CanShowInterstitial());
    platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
    platform::RemoteValues::Overlay({{"inter_ads_level_start", "3"}, {"inter_ads_capping", "5"}});
    Kestro::SDK::FireBaseRemoteConfig::FetchDataReal();
    // The fetch completes over frames. The limit of 20 turns a fetch that never finishes into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 20 && !Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess(); ++i) Frame();
    ASSERT_TRUE(Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess());
    // No interstitial was recorded in this test, so the refusal comes from the level and not from
    // capping.
    EXPECT_FALSE(rules->CanShowInterstitial());
    EXPECT_FLOAT_EQ(rules->adsConfig->InterstitialShowingDelay(), 5);
}

TEST_F(AdRulesTest, TrackingMarksOnlyTheRunThatWroteTheFirstOpenDate) {
    // Creating the controller in SetUp must not write the date; Init does that.
    EXPECT_FALSE(PlayerPrefs::HasKey(AdRulesController::PREF_FIRST_OPEN_DATE));
    rules->Init();
    std::string stored = PlayerPrefs::GetString(AdRulesController::PREF_FIRST_OPEN_DATE);
    EXPECT_EQ(stored, "2026-01-01T12:00:00.0000000+00:00");
    DateTime parsed;
    // The stored text has to parse back, because the day test is skipped for a date that does not.
    EXPECT_TRUE(DateTime::TryParseIso8601(stored, parsed));
    // The default of -1 tells a missing key apart from a stored 0 or 1.
    EXPECT_EQ(PlayerPrefs::GetInt(AdRulesController::PREF_IS_FIRST_SESSION, -1), 1);
    Clock::Advance(TimeSpan::FromDays(1));
    // Calling this again a day later plays the part of a later run: the date is already present,
    // so it stays unchanged and the first-session flag drops to 0.
    rules->InitializeTracking();
    EXPECT_EQ(PlayerPrefs::GetString(AdRulesController::PREF_FIRST_OPEN_DATE), stored);
    EXPECT_EQ(PlayerPrefs::GetInt(AdRulesController::PREF_IS_FIRST_SESSION, -1), 0);
}

TEST_F(AdRulesTest, MissingConfigRefusesWithTheErrorLine) {
    rules->adsConfig.SetKey("");
    // Gets the start-up delay out of the way, so that it cannot be the reason for the
    // interstitial's refusal.
    WaitSeconds(41);
    LogCapture log;
    EXPECT_FALSE(rules->CanShowInterstitial());
    EXPECT_FALSE(rules->CanShowRewared());
    EXPECT_FALSE(rules->CanShowBanner());
    // Each of the three refused queries logs its own error; the message is not limited to the
    // first one.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, AdRulesController::kMissingConfig));
}

// The check is static and needs no engine, hence a plain TEST. A null pointer or a list with no
// entries is valid, but one blank entry rejects the whole list, even beside a good id such as
// "abc".
TEST(AdsConfigTest, TestDeviceIdsValidUnlessBlank) {
    std::vector<std::string> empty, good{"abc", "d"}, blank{"abc", " "}, none{""};
    EXPECT_TRUE(AdsConfig::AreTestDeviceIDsValid(nullptr));
    EXPECT_TRUE(AdsConfig::AreTestDeviceIDsValid(&empty));
    EXPECT_TRUE(AdsConfig::AreTestDeviceIDsValid(&good));
    EXPECT_FALSE(AdsConfig::AreTestDeviceIDsValid(&blank));
    EXPECT_FALSE(AdsConfig::AreTestDeviceIDsValid(&none));
}

} // namespace
