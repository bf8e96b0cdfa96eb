/*
 * Keeps one replaceable analytics service and, by default, a local one that simulates the remote
 * side. Asynchronous calls are recorded at once, then answered through AfterFrames, which counts
 * down on the main-thread queue. Remote values travel in stages: RemoteValues loads and overlays
 * them, a completed fetch copies them to `fetched`, and an activation moves that copy to `active`,
 * which Keys and GetValue read. So values become visible only after a fetch and then an
 * activation. Events, user properties and revenue skip the queue and are appended to the log file
 * immediately.
 */
#include "platform/analytics/AnalyticsService.h"

#include "engine/content/Catalog.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/DataFolder.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// Returns the owning pointer by reference so that Install and Reset can replace the service. The
// function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::unique_ptr<IAnalyticsService>& Current() {
    static std::unique_ptr<IAnalyticsService> current = std::make_unique<LocalAnalyticsService>();
    return current;
}

// Empty means not loaded yet, which differs from a loaded but empty object: only the former makes
// RemoteValues::Get read the file.
std::optional<AnalyticsJson>& Values() {
    static std::optional<AnalyticsJson> values;
    return values;
}

const engine::StaticReset resetAnalytics([] {
    AnalyticsService::Reset();
    RemoteValues::Reset();
});

// For blank text the forward search stops at the end and the reverse one at the beginning; the
// comparison catches this before an inverted range reaches the string constructor.
std::string Trimmed(const std::string& text) {
    auto begin = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    if (begin >= end.base()) return {};
    return std::string(begin, end.base());
}

// Succeeds only if the number fills the whole trimmed text: " 42 " gives 42, while "42px", blank
// text and out-of-range numbers give nullopt. from_chars rejects a leading plus, so it is stepped
// over first: "+7" gives 7.
template <class T> std::optional<T> ParseWhole(const std::string& text) {
    std::string t = Trimmed(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    T value{};
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return value;
}

// A negative profile value counts as 0, which still answers through the queue and not inside the
// call.
int LatencyFrames() {
    return std::max(0, DeviceProfile::Value<int>("analytics/latency_frames", 30));
}

// Reposts itself with one frame less until none is left: with 2, the first two drains only repost
// and the third runs the action. The lambda is mutable so that the action can be moved along
// instead of copied at each step.
void CountDown(int frames, std::function<void()> action) {
    engine::MainThread::Post([frames, action = std::move(action)]() mutable {
        if (frames <= 0)
            action();
        else
            CountDown(frames - 1, std::move(action));
    });
}

} // namespace

// ---- ConfigValue

ConfigValue ConfigValue::FromJson(const AnalyticsJson& value) {
    if (value.is_string()) return ConfigValue(value.get<std::string>());
    // A JSON null becomes an empty text that still counts as present, unlike a missing key, for
    // which GetValue returns a ConfigValue without a value.
    if (value.is_null()) return ConfigValue(std::string());
    return ConfigValue(value.dump());
}

bool ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

long ConfigValue::LongValue() const {
    return ParseWhole<long>(text).value_or(0L);
}

double ConfigValue::DoubleValue() const {
    return ParseWhole<double>(text).value_or(0.0);
}

// ---- RemoteValues

const AnalyticsJson& RemoteValues::Get() {
    auto& values = Values();
    if (!values) {
        AnalyticsJson loaded;
        std::string error;
        auto file = engine::Catalog::DefaultRoot() / "config" / "remote_config.json";
        // A file that is missing, unreadable or not an object is remembered as an empty object, so
        // it is not tried again until Reset.
        if (std::filesystem::exists(file) && engine::ReadJsonFile(file, loaded, &error) && loaded.is_object())
            values = std::move(loaded);
        else
            values = AnalyticsJson::object();
    }
    return *values;
}

void RemoteValues::Overlay(const AnalyticsJson& overlay) {
    // Called for its effect: it fills the optional, so the dereference below is valid and the
    // overlay lands on top of the content values.
    Get();
    if (overlay.is_object()) engine::OverlayJson(*Values(), overlay, false);
}

bool RemoteValues::LoadOverlay(const std::filesystem::path& path, std::string* error) {
    AnalyticsJson overlay;
    std::string why;
    if (!engine::ReadJsonFile(path, overlay, &why)) {
        if (error) *error = why;
        return false;
    }
    if (!overlay.is_object()) {
        if (error) *error = path.string() + ": remote values must be a JSON object";
        return false;
    }
    Overlay(overlay);
    return true;
}

void RemoteValues::Reset() {
    Values().reset();
}

// ---- LocalAnalyticsService

std::filesystem::path LocalAnalyticsService::LogFile() {
    return engine::DataFolder::Path() / "analytics.jsonl";
}

int LocalAnalyticsService::Count(AnalyticsCall::Kind kind) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [kind](const AnalyticsCall& c) { return c.kind == kind; }));
}

// The profile is read at the time of the call, not when the answer is due. With "never" the call
// is recorded but `done` does not run; any mode other than "available" and "never" reports
// UnavailableOther.
void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    calls.push_back({AnalyticsCall::Kind::CheckDependencies});
    std::string mode = DeviceProfile::Value<std::string>("analytics/dependency", "available");
    if (mode == "never" || !done) return;
    DependencyStatus status =
        mode == "available" ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    AnalyticsService::AfterFrames(LatencyFrames(), [done = std::move(done), status] { done(status); });
}

void LocalAnalyticsService::FetchAsync(double cacheExpirationSeconds,
                                       std::function<void(ServiceTaskResult)> done) {
    calls.push_back({AnalyticsCall::Kind::Fetch, {}, cacheExpirationSeconds});
    std::string outcome = DeviceProfile::Value<std::string>("analytics/fetch", "completed");
    AnalyticsService::AfterFrames(LatencyFrames(),
                                  [this, alive = std::weak_ptr<int>(life), outcome, done = std::move(done)] {
                                      // The lambda holds a raw `this`. Once the service is
                                      // destroyed, its `life` is gone and the weak pointer has
                                      // expired, so the answer is dropped before any member is
                                      // touched, and `done` is not run.
                                      if (alive.expired()) return;
                                      ServiceTaskResult result;
                                      engine::DateTime now = engine::Clock::UtcNow();
                                      if (outcome == "completed") {
                                          // Copied when the answer is due, so overlays laid during
                                          // the latency are included. `active` stays unchanged
                                          // until ActivateAsync.
                                          fetched = RemoteValues::Get();
                                          hasFetched = true;
                                          info.Status = LastFetchStatus::Success;
                                          info.FetchTime = now;
                                      } else if (outcome == "cancelled") {
                                          result.IsCanceled = true;
                                          info.Status = LastFetchStatus::Failure;
                                          info.FailureReason = FetchFailureReason::Unknown;
                                      } else if (outcome == "throttled") {
                                          result.IsFaulted = true;
                                          info.Status = LastFetchStatus::Failure;
                                          info.FailureReason = FetchFailureReason::Throttled;
                                          info.ThrottledEndTime = now.AddSeconds(3600);
                                      } else if (outcome == "pending") {
                                          // The result keeps both flags false, so IsCompleted() is
                                          // true; only the status in `info` tells this case from a
                                          // real success, and no values are stored.
                                          info.Status = LastFetchStatus::Pending;
                                      } else {
                                          result.IsFaulted = true;
                                          info.Status = LastFetchStatus::Failure;
                                          info.FailureReason = FetchFailureReason::Error;
                                      }
                                      if (done) done(result);
                                  });
}

void LocalAnalyticsService::ActivateAsync(std::function<void()> done) {
    calls.push_back({AnalyticsCall::Kind::Activate});
    AnalyticsService::AfterFrames(LatencyFrames(),
                                  [this, alive = std::weak_ptr<int>(life), done = std::move(done)] {
                                      if (alive.expired()) return;
                                      // Without a newly fetched set the active values stay as they
                                      // are, including those from SetActiveValues, and `done`
                                      // still runs. Clearing the flag makes each fetched set apply
                                      // once.
                                      if (hasFetched) {
                                          active = fetched;
                                          hasFetched = false;
                                      }
                                      if (done) done();
                                  });
}

std::vector<std::string> LocalAnalyticsService::Keys() const {
    std::vector<std::string> keys;
    for (auto it = active.begin(); it != active.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

ConfigValue LocalAnalyticsService::GetValue(const std::string& key) const {
    auto it = active.find(key);
    return it == active.end() ? ConfigValue() : ConfigValue::FromJson(*it);
}

engine::Task<std::string> LocalAnalyticsService::GetAnalyticsInstanceIdAsync() {
    calls.push_back({AnalyticsCall::Kind::InstanceId});
    engine::TaskSource<std::string> source;
    // Captures only the task source and not the service, so the task is completed even if the
    // service has been replaced meanwhile.
    AnalyticsService::AfterFrames(LatencyFrames(),
                                  [source]() mutable { source.SetResult(std::string("local-instance-1")); });
    return source.GetTask();
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    calls.push_back({AnalyticsCall::Kind::Collection, {}, enabled});
    collection = enabled;
}

void LocalAnalyticsService::Append(AnalyticsJson line) {
    // Opened anew for each line in append mode, so earlier lines are kept; binary mode keeps the
    // line ending a bare '\n' on every platform. If opening fails, the line is lost but the call
    // is already in `calls`.
    std::ofstream out(LogFile(), std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Error("analytics: cannot write " + LogFile().string());
        return;
    }
    out << line.dump() << '\n';
    out.flush();
}

namespace {
// The JSON type keeps insertion order, so these three keys lead each line and the caller's fields
// follow.
AnalyticsJson Header(const char* kind) {
    AnalyticsJson line = AnalyticsJson::object();
    line["frame"] = engine::Engine::TraceFrame();
    line["time"] = engine::Clock::UtcNow().ToIso8601();
    line["kind"] = kind;
    return line;
}
} // namespace

// A repeated parameter key keeps its first position but takes the last value. The parameters are
// copied into the call record before being moved into the line.
void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    AnalyticsJson params = AnalyticsJson::object();
    for (const auto& [key, value] : parameters)
        params[key] = value;
    calls.push_back({AnalyticsCall::Kind::LogEvent, name, params});
    AnalyticsJson line = Header("event");
    line["name"] = name;
    line["params"] = std::move(params);
    Append(std::move(line));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    calls.push_back({AnalyticsCall::Kind::SetUserProperty, name, value});
    AnalyticsJson line = Header("user_property");
    line["name"] = name;
    line["value"] = value;
    Append(std::move(line));
}

// Header keys win: a record with its own "time" is written with the header's time, while the
// recorded call keeps the record unaltered.
void LocalAnalyticsService::LogRevenue(const AnalyticsJson& record) {
    calls.push_back({AnalyticsCall::Kind::LogRevenue, {}, record});
    AnalyticsJson line = Header("revenue");
    if (record.is_object())
        for (auto it = record.begin(); it != record.end(); ++it)
            if (!line.contains(it.key())) line[it.key()] = it.value();
    Append(std::move(line));
}

// Either callback may be null and is then not stored, so the Deliver methods can call each
// listener unchecked.
void LocalAnalyticsService::SubscribeMessaging(std::function<void(const std::string&)> onToken,
                                               std::function<void(const std::string&)> onMessage) {
    calls.push_back({AnalyticsCall::Kind::SubscribeMessaging});
    if (onToken) tokenListeners.push_back(std::move(onToken));
    if (onMessage) messageListeners.push_back(std::move(onMessage));
}

void LocalAnalyticsService::DeliverToken(const std::string& token) const {
    for (const auto& l : tokenListeners)
        l(token);
}

void LocalAnalyticsService::DeliverMessage(const std::string& from) const {
    for (const auto& l : messageListeners)
        l(from);
}

// ---- AnalyticsService

IAnalyticsService& AnalyticsService::Instance() {
    return *Current();
}

void AnalyticsService::Install(std::unique_ptr<IAnalyticsService> service) {
    // A null argument installs a fresh local service, so Instance can dereference without a check.
    // Replacing the pointer destroys the previous service, which also cancels its outstanding
    // fetch and activation answers.
    Current() = service ? std::move(service) : std::make_unique<LocalAnalyticsService>();
}

LocalAnalyticsService* AnalyticsService::Local() {
    return dynamic_cast<LocalAnalyticsService*>(Current().get());
}

void AnalyticsService::AfterFrames(int frames, std::function<void()> action) {
    CountDown(frames, std::move(action));
}

void AnalyticsService::Reset() {
    Current() = std::make_unique<LocalAnalyticsService>();
}

} // namespace platform
