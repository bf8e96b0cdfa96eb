// The local analytics service: answers through the main-thread queue after the configured latency, with
// the configured outcomes; the values it delivers; the analytics.jsonl lines.
#include "platform/analytics/AnalyticsService.h"
#include "EngineFixture.h"
#include "engine/core/Clock.h"
#include "platform/profile/DeviceProfile.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using Json = nlohmann::ordered_json;

namespace {

class AnalyticsServiceTest : public EngineTest {
protected:
    // Short enough to step through frame by frame; the tests compute their waits from it.
    static constexpr int kLatency = 3;
    void SetUp() override {
        // The base set-up comes first so that the latency is laid over a profile that is already
        // prepared.
        EngineTest::SetUp();
        DeviceProfile::Overlay({{"analytics", {{"latency_frames", kLatency}}}});
    }
    // Dereferences without a check, so it may be used only while the local service is the
    // installed one.
    LocalAnalyticsService& Local() { return *AnalyticsService::Local(); }
    // Reads the log anew on each call and keeps the raw text, since parsed lines could no longer
    // show exact formatting.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::ifstream in(LocalAnalyticsService::LogFile());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(AnalyticsServiceTest, DependencyCheckAnswersOnTheMainThreadAfterTheLatencyOrNever) {
    struct Case {
        const char* mode;
        // Empty means that the callback must not be called.
        std::optional<DependencyStatus> answer;
    };
    const Case cases[] = {{"available", DependencyStatus::Available},
                          {"error", DependencyStatus::UnavailableOther},
                          {"never", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DeviceProfile::Overlay({{"analytics", {{"dependency", c.mode}}}});
        std::optional<DependencyStatus> got;
        bool onMain = false;
        // The callback writes to locals of this loop turn, so a late answer must not outlive the
        // turn. The long wait below covers the mode that stays silent.
        AnalyticsService::Instance().CheckAndFixDependencies([&](DependencyStatus s) {
            got = s;
            onMain = engine::MainThread::IsMainThread();
        });
        // With a latency of 3, three frames pass in silence and the fourth delivers the answer.
        Frames(kLatency);
        EXPECT_FALSE(got.has_value());
        Frames(1);
        EXPECT_EQ(got, c.answer);
        if (c.answer) {
            EXPECT_TRUE(onMain);
        }
        // For "never" this shows that the answer is really absent and not just slower than the
        // latency.
        Frames(600);
        EXPECT_EQ(got, c.answer);
    }
    // One call per mode, including the one that was never answered: calls are recorded when made,
    // not when answered.
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::CheckDependencies), 3);
}

TEST_F(AnalyticsServiceTest, FetchOutcomesAndActivation) {
    // What the task result and Info() must say for one configured outcome. Cancelled and faulted
    // exclude each other, though both leave the status at Failure.
    struct Case {
        const char* outcome;
        bool canceled, faulted;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // "pending" still calls back, with neither flag set, and only Info() shows that the fetch is
    // unfinished. The reason is compared just for Failure rows, so Unknown in the others is a
    // filler.
    const Case cases[] = {
        {"completed", false, false, LastFetchStatus::Success, FetchFailureReason::Unknown},
        {"cancelled", true, false, LastFetchStatus::Failure, FetchFailureReason::Unknown},
        {"faulted", false, true, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", false, true, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {"pending", false, false, LastFetchStatus::Pending, FetchFailureReason::Unknown},
    };
    // Set once before the loop: resetting the service must leave these source values in place, or
    // the completed case would have nothing to activate.
    RemoteValues::Overlay({{"coin_revive", 500}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Without this, coin_revive activated in the first case would still be active in the next,
        // and Calls().front() would be an older fetch.
        AnalyticsService::Reset();
        DeviceProfile::Overlay({{"analytics", {{"fetch", c.outcome}}}});
        std::optional<ServiceTaskResult> result;
        AnalyticsService::Instance().FetchAsync(0, [&](ServiceTaskResult r) { result = r; });
        Frames(kLatency + 1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->IsCanceled, c.canceled);
        EXPECT_EQ(result->IsFaulted, c.faulted);
        ConfigInfo info = AnalyticsService::Instance().Info();
        EXPECT_EQ(info.Status, c.status);
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(info.FailureReason, c.reason);
        }
        if (c.reason == FetchFailureReason::Throttled) {
            // Measured against the engine clock, the same one the service must use for the end
            // time.
            EXPECT_GT(info.ThrottledEndTime, engine::Clock::UtcNow());
        }
        // Fetched values are not active before activation.
        EXPECT_TRUE(AnalyticsService::Instance().Keys().empty());

        bool activated = false;
        // Activation calls back after every outcome, so the callback alone does not mean that new
        // values arrived.
        AnalyticsService::Instance().ActivateAsync([&] { activated = true; });
        Frames(kLatency + 1);
        EXPECT_TRUE(activated);
        // HasValue is true only after a successful fetch; the failed and pending cases activate
        // nothing.
        EXPECT_EQ(AnalyticsService::Instance().GetValue("coin_revive").HasValue(),
                  c.status == LastFetchStatus::Success);
        ASSERT_EQ(Local().Calls().front().kind, AnalyticsCall::Kind::Fetch);
        // The argument 0 is recorded as the call's data. Json compares numbers by value, so an
        // integer 0 would match 0.0 as well.
        EXPECT_EQ(Local().Calls().front().data, Json(0.0));
    }
}

TEST_F(AnalyticsServiceTest, ValueReadings) {
    // One stored JSON value and its four readings. A reading that does not fit gives false or 0
    // instead of throwing.
    struct Case {
        Json stored;
        std::string text;
        bool boolean;
        long whole;
        double number;
    };
    // The whole-number reading needs the entire text to be an integer, so 1.5 gives 0 and not 1,
    // while the spaces around " -7 " are tolerated but kept in the text. "1" reads as true but 42
    // does not, and a stored true reads as 0.
    const Case cases[] = {
        {"42", "42", false, 42, 42.0},     {42, "42", false, 42, 42.0},  {1.5, "1.5", false, 0, 1.5},
        {true, "true", true, 0, 0.0},      {"YES", "YES", true, 0, 0.0}, {"abc", "abc", false, 0, 0.0},
        {" -7 ", " -7 ", false, -7, -7.0}, {"1", "1", true, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        ConfigValue v = ConfigValue::FromJson(c.stored);
        EXPECT_TRUE(v.HasValue());
        EXPECT_EQ(v.StringValue(), c.text);
        EXPECT_EQ(v.BooleanValue(), c.boolean);
        EXPECT_EQ(v.LongValue(), c.whole);
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.number);
    }
    // Sets active values directly, so presence can be checked without a fetch and activation.
    Local().SetActiveValues({{"present", "x"}});
    EXPECT_FALSE(Local().GetValue("absent").HasValue());
    EXPECT_TRUE(Local().GetValue("present").HasValue());
}

TEST_F(AnalyticsServiceTest, OverlayFileWinsAndBadFilesAreErrors) {
    RemoteValues::Overlay({{"a", "content"}, {"b", "content"}});
    auto good = dataDir.Path() / "good.json";
    auto array = dataDir.Path() / "array.json";
    auto broken = dataDir.Path() / "broken.json";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // they are loaded.
    std::ofstream(good) << R"({"b":"user","c":3})";
    std::ofstream(array) << R"([1,2])";
    std::ofstream(broken) << R"({"b":)";

    std::string error;
    EXPECT_TRUE(RemoteValues::LoadOverlay(good, &error)) << error;
    // "a" stays from the content, "b" is replaced by the file and "c" is added, still a number and
    // not the text "3".
    EXPECT_EQ(RemoteValues::Get(), Json({{"a", "content"}, {"b", "user"}, {"c", 3}}));

    // An array root, a cut-off object and an absent file fail for different reasons, but each must
    // leave the values loaded before untouched.
    for (const auto& bad : {array, broken, dataDir.Path() / "missing.json"}) {
        SCOPED_TRACE(bad.string());
        // Cleared so that every failure has to write its own message.
        error.clear();
        EXPECT_FALSE(RemoteValues::LoadOverlay(bad, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(RemoteValues::Get()["b"], "user");
    }
}

TEST_F(AnalyticsServiceTest, JsonLinesKeepTheContractOrder) {
    Frames(2);
    // No frame runs between here and the last call, so one frame number and one time serve for all
    // four lines.
    const long frame = engine::Engine::TraceFrame();
    const std::string time = engine::Clock::UtcNow().ToIso8601();
    IAnalyticsService& s = AnalyticsService::Instance();
    // The keys are deliberately not in alphabetical order: a container that sorts them would write
    // alpha first.
    s.LogEvent("level_start", {{"zeta", 1}, {"alpha", "x"}, {"mid", 2.5}});
    s.SetUserProperty("level", "7");
    s.LogRevenue(Json{{"source", "ad"}, {"value", 0.01}, {"currency", "USD"}});
    s.LogEvent("no_params");

    const std::string head = "{\"frame\":" + std::to_string(frame) + ",\"time\":\"" + time + "\",";
    // Compared as text because member order is part of the check. Event parameters are nested
    // under "params", which is written as {} even when there are none, while revenue members sit
    // directly in the line.
    std::vector<std::string> expected = {
        head + R"("kind":"event","name":"level_start","params":{"zeta":1,"alpha":"x","mid":2.5}})",
        head + R"("kind":"user_property","name":"level","value":"7"})",
        head + R"("kind":"revenue","source":"ad","value":0.01,"currency":"USD"})",
        head + R"("kind":"event","name":"no_params","params":{}})",
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 2);
    EXPECT_EQ(Local().Calls()[0].name, "level_start");
}

} // namespace
