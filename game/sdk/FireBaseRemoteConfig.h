#pragma once
// Remote values: one fetch per run, then typed reads by key with the caller's default. Until the fetch
// has finished (and, after a successful one, its values are active), and for a key the service does not
// hold, the caller's default is the answer.
#include "platform/analytics/AnalyticsService.h"

#include <optional>
#include <string>

namespace Kestro::SDK {

class FireBaseRemoteConfig {
public:
    static bool IsInitSuccess() { return _isInitSuccess; }
    static bool IsFetchDataNow() { return false; }

    // Asks for a fetch with a cache age of zero; FetchComplete follows.
    static void FetchDataReal();
    static void FetchData() { FetchDataReal(); }
    static void FetchDataNow() { FetchDataReal(); }

    // Parsed as a 32-bit integer; a parse failure gives the default.
    static int GetIntConfig(const std::string& key, int defaultValue);
    // Parsed as a single-precision number with a point; a parse failure gives the default.
    static float GetFloatConfig(const std::string& key, float defaultValue);
    static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    static long GetLongConfig(const std::string& key, long defaultValue);
    static double GetDoubleConfig(const std::string& key, double defaultValue);
    // `value` is emptied first; true only when available and not empty.
    static bool CanGetConfig(const std::string& key, std::string& value);

    // The end of the fetch: logs its outcome, activates fetched values, and opens the values on the
    // main thread (after activation when the fetch succeeded, at once otherwise).
    static void FetchComplete(const platform::ServiceTaskResult& task);

    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from);

    static void Reset() { _isInitSuccess = false; }

private:
    static std::optional<platform::ConfigValue> Read(const std::string& key);
    static void OpenValues();
    static inline bool _isInitSuccess = false;
};

} // namespace Kestro::SDK
