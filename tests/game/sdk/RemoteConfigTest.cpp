// Remote values: defaults until the fetch has finished (and its values are active), the typed getters,
// every fetch outcome opening the values on the main thread, and the service start-up.
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/foundation/DebugCustom.h"
#include "game/foundation/KestroEventManager.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/GameConfigManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Kestro::SDK;
using platform::AnalyticsCall;
using Json = nlohmann::ordered_json;

namespace {

// Frames the local analytics service waits before it answers, kept short so that a few frames
// cover a whole fetch.
constexpr int kLatency = 2;

class RemoteConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", kLatency}}}});
    }
    void UseFetch(const char* outcome) {
        platform::DeviceProfile::Overlay({{"analytics", {{"fetch", outcome}}}});
    }
    platform::LocalAnalyticsService& Local() { return *platform::AnalyticsService::Local(); }
    // Fetches and runs frames until the values are open.
    void FetchAndWait() {
        FireBaseRemoteConfig::FetchDataReal();
        // Stops at the first open frame and gives up after 20, so a fetch that never opens fails
        // the assertion below instead of hanging the test.
        for (int i = 0; i < 20 && !FireBaseRemoteConfig::IsInitSuccess(); ++i)
            Frame();
        ASSERT_TRUE(FireBaseRemoteConfig::IsInitSuccess());
    }
};

TEST_F(RemoteConfigTest, GettersAnswerDefaultsUntilAvailableThenTheRemoteReading) {
    // Values are given as text, number and boolean on purpose, because the typed getters must cope
    // with each form. Several texts are almost numbers, to pin down which of them are accepted.
    platform::RemoteValues::Overlay({{"inter_capping", "abc"},
                                     {"time_revive", "12.5"},
                                     {"coin_revive", 500},
                                     {"big", "99999999999"},
                                     {"delay_start_level", "1.5"},
                                     {"bad_float", "1,5"},
                                     {"skip_native_ads", true},
                                     {"hack", "no"},
                                     {"reward_config_json", R"([{"id":1}])"},
                                     {"empty_text", ""},
                                     {"far", "12345678901"},
                                     {"ratio", "0.25"},
                                     {"signed", " +7 "},
                                     {"two_signs", "+-7"}});
    using Getter = std::function<std::string()>;
    // Each helper wraps a typed getter in a function that returns text, so one table can hold int,
    // float, string, bool, long and double rows. The getter runs when the row is called, not when
    // the table is built, so the same row can be read before and after the fetch.
    auto I = [](const char* k, int d) {
        return [=] { return std::to_string(FireBaseRemoteConfig::GetIntConfig(k, d)); };
    };
    auto F = [](const char* k, float d) {
        return [=] {
            std::ostringstream o;
            // A stream prints 0.5 as "0.5", whereas std::to_string would give "0.500000" and make
            // the table harder to read.
            o << FireBaseRemoteConfig::GetFloatConfig(k, d);
            return o.str();
        };
    };
    auto S = [](const char* k, const char* d) {
        return [=] { return FireBaseRemoteConfig::GetStringConfig(k, d); };
    };
    auto B = [](const char* k, bool d) {
        return [=] { return std::string(FireBaseRemoteConfig::GetBoolConfig(k, d) ? "T" : "F"); };
    };
    auto L = [](const char* k, long d) {
        return [=] { return std::to_string(FireBaseRemoteConfig::GetLongConfig(k, d)); };
    };
    auto D = [](const char* k, double d) {
        return [=] {
            std::ostringstream o;
            o << FireBaseRemoteConfig::GetDoubleConfig(k, d);
            return o.str();
        };
    };
    struct Case {
        const char* what;
        Getter get;
        std::string before, after;
    };
    // A text that does not fit the type yields the caller's default, not a partial reading: "12.5"
    // as an int stays 30 and does not become 12. "99999999999" is above the 32-bit limit of
    // 2147483647 and gives 7 instead of wrapping. Blanks and one sign are accepted, so " +7 "
    // reads as 7.
    const Case cases[] = {
        {"int not a number", I("inter_capping", 60), "60", "60"},
        {"int with a fraction", I("time_revive", 30), "30", "30"},
        {"int from a JSON number", I("coin_revive", 800), "800", "500"},
        {"int beyond 32 bits", I("big", 7), "7", "7"},
        {"int absent", I("coin_win", 50), "50", "50"},
        {"int with blanks and a sign", I("signed", 1), "1", "7"},
        {"int with two signs", I("two_signs", 1), "1", "1"},
        {"float with a point", F("delay_start_level", 0.5f), "0.5", "1.5"},
        {"float with a comma", F("bad_float", 0.5f), "0.5", "0.5"},
        {"bool true", B("skip_native_ads", false), "F", "T"},
        {"bool not true-ish", B("hack", true), "T", "F"},
        {"bool absent", B("absent", true), "T", "T"},
        {"string", S("reward_config_json", ""), "", R"([{"id":1}])"},
        {"string empty", S("empty_text", "dflt"), "dflt", ""},
        {"string absent", S("absent", "dflt"), "dflt", "dflt"},
        {"long", L("far", 3), "3", "12345678901"},
        {"double", D("ratio", 1.0), "1", "0.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.get(), c.before) << c.what << " before the fetch";
    // Starts with a text of its own, so the check shows that a refused call clears the output and
    // does not leave the old content in it.
    std::string value = "stale";
    EXPECT_FALSE(FireBaseRemoteConfig::CanGetConfig("reward_config_json", value));
    EXPECT_EQ(value, "");

    FetchAndWait();
    for (const Case& c : cases)
        EXPECT_EQ(c.get(), c.after) << c.what << " after the fetch";
    EXPECT_TRUE(FireBaseRemoteConfig::CanGetConfig("reward_config_json", value));
    EXPECT_EQ(value, R"([{"id":1}])");
    // A key that is present but empty counts as no config here, although GetStringConfig returns
    // its empty text in place of the default.
    EXPECT_FALSE(FireBaseRemoteConfig::CanGetConfig("empty_text", value));
    EXPECT_FALSE(FireBaseRemoteConfig::CanGetConfig("absent", value));
    EXPECT_FALSE(FireBaseRemoteConfig::IsFetchDataNow());
}

// Values open only once activation finished: a read is never the default while the fetch succeeded.
TEST_F(RemoteConfigTest, SuccessfulFetchOpensValuesOnlyAfterActivation) {
    platform::RemoteValues::Overlay({{"coin_revive", 500}});
    FireBaseRemoteConfig::FetchDataReal();
    int framesOpen = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        // Frames before the opening are skipped. From the first open frame on, each one must show
        // a finished activation and the fetched 500; the default of 800 would reveal a read that
        // came too early.
        if (!FireBaseRemoteConfig::IsInitSuccess()) continue;
        ++framesOpen;
        EXPECT_EQ(Local().Count(AnalyticsCall::Kind::Activate), 1);
        EXPECT_EQ(FireBaseRemoteConfig::GetIntConfig("coin_revive", 800), 500)
            << "open before activation, frame " << i;
    }
    // Without this check the test would pass even if the values never opened, since the loop body
    // would have tested nothing.
    EXPECT_GT(framesOpen, 0);
}

TEST_F(RemoteConfigTest, EveryFetchOutcomeOpensTheValuesOnTheMainThread) {
    struct Case {
        const char* outcome;
        const char* statusLine; // logged with the tag
        const char* detailLine; // logged after it, or null
        int expectedCoin;       // the fetched 500 or the earlier activated 600
    };
    // Only "completed" activates the fetched values. The other outcomes still open the getters,
    // which then answer with what was active before, so a failed fetch does not leave the game
    // waiting.
    const Case cases[] = {
        {"completed", "Fetch completed successfully!", "Remote data loaded and ready (last fetch time )",
         500},
        {"cancelled", "Fetch canceled.", nullptr, 600},
        {"faulted", "Fetch encountered an error.", "Fetch failed for unknown reason", 600},
        {"throttled", "Fetch encountered an error.", "Fetch throttled until 2026-01-01T13:00:0", 600},
        {"pending", "Fetch completed successfully!", "Latest Fetch call still pending.", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(dataDir.Path());
        platform::DeviceProfile::Overlay(
            {{"analytics", {{"latency_frames", kLatency}, {"fetch", c.outcome}}}});
        platform::RemoteValues::Overlay({{"coin_revive", 500}});
        // Three different numbers make the source of a reading plain: 500 is fetched, 600 was
        // active earlier and 800 is the default passed by the caller.
        Local().SetActiveValues({{"coin_revive", 600}});
        // Set again in every case because the engine was reset above. The status lines checked
        // below go through this log.
        DebugCustom::SetLogBug(true);
        engine::LogCapture log;
        int heard = 0;
        bool onMain = false, openWhenHeard = false;
        // The state is sampled inside the listener, because what matters is what a listener can
        // rely on at that moment: being on the main thread, with the values already open.
        KestroEventManager::StartListening(EventName::EV_INIT_REMOTE_FIREBASE_SUCCESS, Action([&] {
                                               ++heard;
                                               onMain = engine::MainThread::IsMainThread();
                                               openWhenHeard = FireBaseRemoteConfig::IsInitSuccess();
                                           }));
        FetchAndWait();
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(onMain);
        EXPECT_TRUE(openWhenHeard);
        EXPECT_EQ(FireBaseRemoteConfig::GetIntConfig("coin_revive", 800), c.expectedCoin);
        // Activation is counted as well as the value read, so the four unsuccessful outcomes are
        // shown not to have tried it.
        EXPECT_EQ(Local().Count(AnalyticsCall::Kind::Activate), c.expectedCoin == 500 ? 1 : 0);
        // Messaging is subscribed once whatever the fetch answered.
        EXPECT_EQ(Local().Count(AnalyticsCall::Kind::SubscribeMessaging), 1);
        EXPECT_TRUE(log.Contains(std::string("[FireBaseRemoteConfig]__") + c.statusLine));
        if (c.detailLine) {
            EXPECT_TRUE(log.Contains(c.detailLine));
        }
        // Ten further frames give a repeated notification time to appear.
        Frames(10);
        EXPECT_EQ(heard, 1);
    }
}

TEST_F(RemoteConfigTest, AFaultingServiceReadsAsTheDefault) {
    // Only the read is replaced. Fetching and activation are inherited from the local service, so
    // the values open normally and the fault strikes when a getter asks for one.
    struct Faulting : platform::LocalAnalyticsService {
        platform::ConfigValue GetValue(const std::string&) const override {
            throw std::runtime_error("broken");
        }
    };
    platform::AnalyticsService::Install(std::make_unique<Faulting>());
    // A value different from the default is present, so getting 800 back proves that the default
    // came from handling the fault.
    platform::RemoteValues::Overlay({{"coin_revive", 500}});
    FetchAndWait();
    // Opened after the fetch, so the captured error belongs to the reads below.
    engine::LogCapture log;
    EXPECT_EQ(FireBaseRemoteConfig::GetIntConfig("coin_revive", 800), 800);
    EXPECT_EQ(FireBaseRemoteConfig::GetStringConfig("coin_revive", "d"), "d");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken"));
}

TEST_F(RemoteConfigTest, PushMessagesAreLoggedTokensAreNot) {
    DebugCustom::SetLogBug(true);
    // Messaging is subscribed in the course of the fetch, so this has to finish before a token or
    // message is delivered.
    FetchAndWait();
    engine::LogCapture log;
    Local().DeliverToken("tok-123");
    Local().DeliverMessage("sender-9");
    // Logging is switched on, so the token's absence is not just the result of a silent log. The
    // message line checked next confirms that.
    EXPECT_FALSE(log.Contains("tok-123"));
    EXPECT_TRUE(log.Contains("Received a new message from: sender-9"));
}

// The service start-up, by what the dependency check answers.
class FirebaseManagerTest : public RemoteConfigTest {
protected:
    // The handler is attached before the caller runs InitInfo, so the success event cannot be
    // missed.
    FirebaseManager* Make() {
        GameObject* go = GameObject::Create("Firebase");
        FirebaseManager* m = go->AddComponent<FirebaseManager>();
        m->OnInitSuccess += [this] { ++initSuccess; };
        return m;
    }
    // Counts across all managers a test makes, so a test with several cases sets it back to zero
    // for each one.
    int initSuccess = 0;
};

TEST_F(FirebaseManagerTest, StartUpByDependencyAnswer) {
    struct Case {
        const char* dependency;
        VerifyFirebase ready;
        const char* error; // logged error, or null
        bool started;
    };
    // The three possible ends of the check: a good answer starts everything, a bad answer is
    // reported as an error, and no answer leaves the state at Verifying even after the wait has
    // been given up.
    const Case cases[] = {
        {"available", VerifyFirebase::Done, nullptr, true},
        {"error", VerifyFirebase::Error, "firebase Ready  Error", false},
        {"never", VerifyFirebase::Verifying, "Init Firebase Error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dependency);
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(dataDir.Path());
        initSuccess = 0;
        platform::DeviceProfile::Overlay(
            {{"analytics", {{"latency_frames", kLatency}, {"dependency", c.dependency}}}});
        engine::LogCapture log;
        FirebaseManager* m = Make();
        m->InitInfo();
        // 480 frames, or eight seconds, which outlasts the five one-second waits of the unanswered
        // case.
        Frames(60 * 8);
        EXPECT_EQ(m->FirebaseReady(), c.ready);
        EXPECT_EQ(m->FirebaseInitialized(), c.started);
        EXPECT_EQ(initSuccess, c.started ? 1 : 0);
        EXPECT_EQ(Local().Count(AnalyticsCall::Kind::Fetch), c.started ? 1 : 0);
        EXPECT_EQ(Local().CollectionEnabled(), c.started);
        EXPECT_EQ(FireBaseRemoteConfig::IsInitSuccess(), c.started);
        // The id is static and the started case comes first, so the two later cases also depend on
        // the engine reset having cleared it.
        EXPECT_EQ(FirebaseManager::FirebaseID.has_value(), c.started);
        if (c.error) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        } else {
            // A normal start must log no error at all, whatever its text.
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        }
    }
}

TEST_F(FirebaseManagerTest, UnansweredCheckGivesUpAfterFiveOneSecondWaits) {
    platform::DeviceProfile::Overlay({{"analytics", {{"dependency", "never"}}}});
    engine::LogCapture log;
    FirebaseManager* m = Make();
    m->InitInfo();
    // 60 * 5 - 6 is 294 frames, six short of the limit. The 12 frames that follow reach 306, so
    // the error has to appear within a narrow window around 300.
    Frames(60 * 5 - 6); // just short of 5 s of game time
    EXPECT_FALSE(log.Contains("Init Firebase Error"));
    Frames(12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Init Firebase Error"));
    // Ten more seconds would show a repeated error line or a late start.
    Frames(60 * 10);
    int lines = 0;
    for (const auto& l : log.Lines())
        lines += l.text == "Init Firebase Error";
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(initSuccess, 0);
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::Fetch), 0);
}

TEST_F(FirebaseManagerTest, InstanceIdFaultIsLoggedNotThrown) {
    struct FailingId : platform::LocalAnalyticsService {
        // Returns a task that has already faulted, so the error arrives through the task and not
        // as an exception from the call.
        engine::Task<std::string> GetAnalyticsInstanceIdAsync() override {
            return engine::Task<std::string>::FromError("no id");
        }
    };
    // Installed before the manager is made, so the start-up below uses this service.
    platform::AnalyticsService::Install(std::make_unique<FailingId>());
    engine::LogCapture log;
    Make()->InitInfo();
    Frames(60 * 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetFirebaseID Error: no id"));
    // The optional stays empty, so readers can tell that no id was obtained.
    EXPECT_FALSE(FirebaseManager::FirebaseID.has_value());
}

// Developer credentials from remote values reach their readers but no log line nor analytics record.
TEST_F(FirebaseManagerTest, CredentialsAreNeverLogged) {
    // Both values contain the same marker, so a single search finds either of them.
    platform::RemoteValues::Overlay({{"account_admin", "acct-S3CRET"}, {"password_admin", "pw-S3CRET"}});
    // The log is turned on in full; with it off, the search below would prove little.
    DebugCustom::SetLogBug(true);
    engine::LogCapture log;
    Make()->InitInfo();
    Frames(60 * 4);
    auto& config = Kestro::Manager::GameConfigManager::Instance();
    // Shows that the values really reached their readers, so their absence from the log is not
    // down to a fetch that brought nothing.
    EXPECT_EQ(config.CONFIG_ACCOUNT(), "acct-S3CRET");
    EXPECT_EQ(config.CONFIG_PASSWORD(), "pw-S3CRET");
    Frames(10);
    // Guards the loop below, which would pass without checking anything if no line had been
    // captured.
    EXPECT_FALSE(log.Lines().empty());
    for (const auto& l : log.Lines()) {
        EXPECT_EQ(l.text.find("S3CRET"), std::string::npos) << l.text;
    }
    std::ifstream in(platform::LocalAnalyticsService::LogFile());
    // Reads the whole analytics record into one string. The extra parentheses around the first
    // iterator keep the statement from being parsed as a function declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("S3CRET"), std::string::npos);
}

} // namespace
