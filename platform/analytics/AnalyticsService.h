#pragma once
// The analytics, remote-configuration and push-messaging service. The local implementation answers
// through the main-thread queue after the profile's "analytics/latency_frames", with the outcomes the
// profile names ("analytics/dependency", "analytics/fetch"), records every call, and appends events,
// user properties and revenue records to analytics.jsonl in the data folder.
#include "engine/core/DateTime.h"
#include "engine/core/Task.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsJson = nlohmann::ordered_json;

enum class DependencyStatus { Available, UnavailableOther };

// How an asynchronous call ended.
struct ServiceTaskResult {
    bool IsCanceled = false;
    bool IsFaulted = false;
    bool IsCompleted() const { return !IsCanceled && !IsFaulted; }
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus Status = LastFetchStatus::Success;
    FetchFailureReason FailureReason = FetchFailureReason::Unknown;
    engine::DateTime FetchTime;
    engine::DateTime ThrottledEndTime;
};

// One remote value: its text as delivered and the service's typed readings of it.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text(std::move(text)), present(true) {}
    // The text of a JSON scalar: strings as they are, numbers and booleans as JSON writes them.
    static ConfigValue FromJson(const AnalyticsJson& value);

    bool HasValue() const { return present; }
    const std::string& StringValue() const { return text; }
    // "1", "true", "t", "yes", "y", "on" (any case) read true; everything else false.
    bool BooleanValue() const;
    // 0 when the text is not a whole 64-bit number.
    long LongValue() const;
    // 0 when the text is not a number.
    double DoubleValue() const;

private:
    std::string text;
    bool present = false;
};

// An event parameter: text, whole number or floating number, kept in the order given.
using EventParameter = std::pair<std::string, AnalyticsJson>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Fetches with the given cache age; `done` runs with how the call ended.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(ServiceTaskResult)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the fetched values the active ones; `done` runs when that is finished.
    virtual void ActivateAsync(std::function<void()> done) = 0;
    // The active keys.
    virtual std::vector<std::string> Keys() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual engine::Task<std::string> GetAnalyticsInstanceIdAsync() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // A revenue record: its members follow "kind" in the written line.
    virtual void LogRevenue(const AnalyticsJson& record) = 0;
    // Push messaging: the registration token and the sender of each message received.
    virtual void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                                    std::function<void(const std::string& from)> onMessage) = 0;
};

// The remote values the local service delivers on a successful fetch: content/config/remote_config.json
// overlaid by a user's file (its keys win).
class RemoteValues {
public:
    // Lays the JSON object in `path` over the content values. False, with `error`, when the file cannot
    // be read or is not a JSON object; the values in force stay then.
    static bool LoadOverlay(const std::filesystem::path& path, std::string* error = nullptr);
    // Lays `overlay` (an object) over the values in force (tests).
    static void Overlay(const AnalyticsJson& overlay);
    // The values (the content file read on first use; a missing or broken one counts as empty).
    static const AnalyticsJson& Get();
    static void Reset();
};

struct AnalyticsCall {
    enum class Kind {
        CheckDependencies,
        Fetch,
        Activate,
        InstanceId,
        Collection,
        LogEvent,
        SetUserProperty,
        LogRevenue,
        SubscribeMessaging
    };
    Kind kind = Kind::CheckDependencies;
    std::string name;   // event or user property name
    AnalyticsJson data; // parameters, value, revenue record, cache age, collection flag
};

class LocalAnalyticsService : public IAnalyticsService {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(ServiceTaskResult)> done) override;
    ConfigInfo Info() const override { return info; }
    void ActivateAsync(std::function<void()> done) override;
    std::vector<std::string> Keys() const override;
    ConfigValue GetValue(const std::string& key) const override;
    engine::Task<std::string> GetAnalyticsInstanceIdAsync() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogRevenue(const AnalyticsJson& record) override;
    void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                            std::function<void(const std::string& from)> onMessage) override;

    const std::vector<AnalyticsCall>& Calls() const { return calls; }
    int Count(AnalyticsCall::Kind kind) const;
    void ClearCalls() { calls.clear(); }
    bool CollectionEnabled() const { return collection; }
    // Values activated before this run (a failed fetch leaves these in force).
    void SetActiveValues(const AnalyticsJson& values) { active = values; }
    // Delivers a push token or message to the subscribers (tests).
    void DeliverToken(const std::string& token) const;
    void DeliverMessage(const std::string& from) const;

    static std::filesystem::path LogFile();

private:
    void Append(AnalyticsJson line);

    std::vector<AnalyticsCall> calls;
    AnalyticsJson active = AnalyticsJson::object();
    AnalyticsJson fetched = AnalyticsJson::object();
    bool hasFetched = false;
    ConfigInfo info;
    bool collection = false;
    std::vector<std::function<void(const std::string&)>> tokenListeners, messageListeners;
    std::shared_ptr<int> life = std::make_shared<int>(0); // answers due after the service is gone are dropped
};

class AnalyticsService {
public:
    // The service in use: a LocalAnalyticsService unless another was installed.
    static IAnalyticsService& Instance();
    static void Install(std::unique_ptr<IAnalyticsService> service);
    // The local implementation when it is the one in use, else null.
    static LocalAnalyticsService* Local();
    // Runs `action` on the main thread after `frames` drains of the main-thread queue (0: the next).
    static void AfterFrames(int frames, std::function<void()> action);
    // A fresh local service (static reset).
    static void Reset();
};

} // namespace platform
