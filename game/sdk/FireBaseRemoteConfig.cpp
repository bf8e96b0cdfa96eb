/*
 * Fetches remote values from the analytics service and answers typed reads with the caller's
 * default until they are open. FetchDataReal starts the fetch, FetchComplete picks the path by the
 * service's status, and OpenValues sets the shared flag and emits an event on the main thread.
 * Each typed read goes through Read, which checks that flag first. A failed fetch also opens the
 * values, so code waiting for the event is not held up by it.
 */
#include "game/sdk/FireBaseRemoteConfig.h"

#include "engine/core/Guard.h"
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

// Registers Reset, which closes the values again; reads then give defaults until the next
// OpenValues.
const engine::StaticReset resetRemoteConfig([] { FireBaseRemoteConfig::Reset(); });

constexpr const char* kTag = "[FireBaseRemoteConfig]";

platform::IAnalyticsService& Service() {
    return platform::AnalyticsService::Instance();
}

std::string Trimmed(const std::string& text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    // base() turns the reverse iterator into the position just after the last non-blank character.
    // For an all-blank text that lies at the start while begin lies at the end, hence the
    // comparison below.
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Whole text, surrounding blanks and one leading sign allowed.
template <class T> std::optional<T> ParseNumber(const std::string& text) {
    std::string t = Trimmed(text);
    const char* first = t.data();
    const char* last = first + t.size();
    // from_chars takes a minus sign but not a plus, so the plus is skipped by hand. "+5" reads as
    // 5, while "+-5" is refused.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;
    }
    T value{};
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The number must use up the whole text: "12abc" fails because ptr stops at the "a", and "1.5"
    // fails as an integer. An out-of-range number fails through ec.
    if (first == last || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

} // namespace

// The value when available; a service fault is logged and reads as unavailable.
std::optional<platform::ConfigValue> FireBaseRemoteConfig::Read(const std::string& key) {
    if (!_isInitSuccess) return std::nullopt;
    std::optional<platform::ConfigValue> value;
    engine::RunGuarded("[FireBaseRemoteConfig] " + key, [&] {
        // The key is looked up first, so one the service does not list stays empty here and the
        // caller's default applies.
        auto keys = Service().Keys();
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) value = Service().GetValue(key);
    });
    return value;
}

void FireBaseRemoteConfig::FetchDataReal() {
    Service().FetchAsync(0.0, [](platform::ServiceTaskResult task) { FetchComplete(task); });
}

// The task's flags only choose the log line. What happens next depends on the status in the
// service's Info.
void FireBaseRemoteConfig::FetchComplete(const platform::ServiceTaskResult& task) {
    if (task.IsCanceled)
        DebugCustom::Log(kTag, "Fetch canceled.");
    else if (task.IsFaulted)
        DebugCustom::Log(kTag, "Fetch encountered an error.");
    else
        DebugCustom::Log(kTag, "Fetch completed successfully!");

    bool activating = false; // the activation opens the values when it ends
    engine::RunGuarded("[FireBaseRemoteConfig] fetch status", [&] {
        platform::ConfigInfo info = Service().Info();
        switch (info.Status) {
        case platform::LastFetchStatus::Success:
            // info is captured by copy because the callback may run after this function has
            // returned.
            Service().ActivateAsync([info] {
                engine::Log::Info("Remote data loaded and ready (last fetch time )" +
                                  info.FetchTime.ToIso8601());
                OpenValues();
            });
            // Set after the call, so if ActivateAsync throws, the flag stays false and the values
            // are still opened below.
            activating = true;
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
    });
    // Reached with the flag unset after a failure, a pending fetch or a fault inside the guard.
    if (!activating) OpenValues();
}

void FireBaseRemoteConfig::OpenValues() {
    engine::MainThread::Post([] {
        // Guarded on its own, so a failed messaging subscription does not stop the values from
        // opening.
        engine::RunGuarded("[FireBaseRemoteConfig] messaging subscription", [] {
            Service().SubscribeMessaging(&FireBaseRemoteConfig::OnTokenReceived,
                                         &FireBaseRemoteConfig::OnMessageReceived);
        });
        // Must come before the event: a listener that reads a value at once would otherwise still
        // get its default.
        _isInitSuccess = true;
        KestroEventManager::EmitEvent(EventName::EV_INIT_REMOTE_FIREBASE_SUCCESS);
    });
}

void FireBaseRemoteConfig::OnTokenReceived(const std::string&) {}

void FireBaseRemoteConfig::OnMessageReceived(const std::string& from) {
    DebugCustom::Log("Received a new message from: " + from);
}

int FireBaseRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
    auto value = Read(key);
    if (!value) return defaultValue;
    // Both a missing key and an unreadable text give the default. "3000000000" does not fit 32
    // bits and so counts as unreadable.
    return ParseNumber<std::int32_t>(value->StringValue()).value_or(defaultValue);
}

float FireBaseRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
    auto value = Read(key);
    if (!value) return defaultValue;
    return ParseNumber<float>(value->StringValue()).value_or(defaultValue);
}

std::string FireBaseRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultValue) {
    auto value = Read(key);
    // A key that is held with an empty text returns that empty text, not the default; CanGetConfig
    // reports the same case as false.
    return value ? value->StringValue() : defaultValue;
}

bool FireBaseRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    auto value = Read(key);
    // The conversion belongs to ConfigValue, as in the long and double reads; the default covers
    // only an unavailable value.
    return value ? value->BooleanValue() : defaultValue;
}

long FireBaseRemoteConfig::GetLongConfig(const std::string& key, long defaultValue) {
    auto value = Read(key);
    return value ? value->LongValue() : defaultValue;
}

double FireBaseRemoteConfig::GetDoubleConfig(const std::string& key, double defaultValue) {
    auto value = Read(key);
    return value ? value->DoubleValue() : defaultValue;
}

bool FireBaseRemoteConfig::CanGetConfig(const std::string& key, std::string& value) {
    value.clear();
    auto read = Read(key);
    if (!read) return false;
    value = read->StringValue();
    return !value.empty();
}

} // namespace Kestro::SDK
