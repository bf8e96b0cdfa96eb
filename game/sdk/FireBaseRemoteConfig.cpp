#include "game/sdk/FireBaseRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StaticReset.h"
#include "game/foundation/DebugCustom.h"
#include "game/foundation/KestroEventManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace Kestro::SDK {

namespace {

const engine::StaticReset resetRemoteConfig([] { FireBaseRemoteConfig::Reset(); });

constexpr const char* kTag = "[FireBaseRemoteConfig]";

platform::IAnalyticsService& Service() {
    return platform::AnalyticsService::Instance();
}

std::string Trimmed(const std::string& text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Whole text, surrounding blanks and a leading '+' allowed.
template <class T> std::optional<T> ParseNumber(const std::string& text) {
    std::string t = Trimmed(text);
    const char* first = t.data();
    const char* last = first + t.size();
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '+' || (*first == '-' && first + 1 != last && first[1] == '+'))
        return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

} // namespace

bool FireBaseRemoteConfig::Available(const std::string& key) {
    if (!_isInitSuccess) return false;
    try {
        auto keys = Service().Keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("remote config keys: ") + e.what());
        return false;
    }
}

void FireBaseRemoteConfig::FetchDataReal() {
    Service().FetchAsync(0.0, [](platform::ServiceTaskResult task) { FetchComplete(task); });
}

void FireBaseRemoteConfig::FetchComplete(const platform::ServiceTaskResult& task) {
    if (task.IsCanceled)
        DebugCustom::Log(kTag, "Fetch canceled.");
    else if (task.IsFaulted)
        DebugCustom::Log(kTag, "Fetch encountered an error.");
    else
        DebugCustom::Log(kTag, "Fetch completed successfully!");

    try {
        platform::ConfigInfo info = Service().Info();
        switch (info.Status) {
        case platform::LastFetchStatus::Success:
            Service().ActivateAsync([info] {
                engine::Log::Info("Remote data loaded and ready (last fetch time )" + info.FetchTime.ToIso8601());
                OpenValues();
            });
            return;
        case platform::LastFetchStatus::Failure:
            if (info.FailureReason == platform::FetchFailureReason::Throttled)
                DebugCustom::Log(kTag, "Fetch throttled until " + info.ThrottledEndTime.ToIso8601());
            else if (info.FailureReason == platform::FetchFailureReason::Error)
                DebugCustom::Log(kTag, "Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Pending:
            DebugCustom::Log(kTag, "Latest Fetch call still pending.");
            break;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[FireBaseRemoteConfig] ") + e.what());
    }
    OpenValues();
}

void FireBaseRemoteConfig::OpenValues() {
    engine::MainThread::Post([] {
        try {
            Service().SubscribeMessaging(&FireBaseRemoteConfig::OnTokenReceived,
                                         &FireBaseRemoteConfig::OnMessageReceived);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[FireBaseRemoteConfig] ") + e.what());
        }
        _isInitSuccess = true;
        KestroEventManager::EmitEvent(EventName::EV_INIT_REMOTE_FIREBASE_SUCCESS);
    });
}

void FireBaseRemoteConfig::OnTokenReceived(const std::string&) {}

void FireBaseRemoteConfig::OnMessageReceived(const std::string& from) {
    DebugCustom::Log("Received a new message from: " + from);
}

int FireBaseRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
    if (!Available(key)) return defaultValue;
    return ParseNumber<std::int32_t>(Service().GetValue(key).StringValue()).value_or(defaultValue);
}

float FireBaseRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
    if (!Available(key)) return defaultValue;
    return ParseNumber<float>(Service().GetValue(key).StringValue()).value_or(defaultValue);
}

std::string FireBaseRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultValue) {
    if (!Available(key)) return defaultValue;
    return Service().GetValue(key).StringValue();
}

bool FireBaseRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    if (!Available(key)) return defaultValue;
    return Service().GetValue(key).BooleanValue();
}

long FireBaseRemoteConfig::GetLongConfig(const std::string& key, long defaultValue) {
    if (!Available(key)) return defaultValue;
    return Service().GetValue(key).LongValue();
}

double FireBaseRemoteConfig::GetDoubleConfig(const std::string& key, double defaultValue) {
    if (!Available(key)) return defaultValue;
    return Service().GetValue(key).DoubleValue();
}

bool FireBaseRemoteConfig::CanGetConfig(const std::string& key, std::string& value) {
    value.clear();
    if (!Available(key)) return false;
    value = Service().GetValue(key).StringValue();
    return !value.empty();
}

} // namespace Kestro::SDK
