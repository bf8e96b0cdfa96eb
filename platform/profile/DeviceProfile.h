#pragma once
// The device profile: how the stand-in services answer (network, consent, analytics, store, ads).
// content/config/device_default.json holds the defaults; a profile file given to the app (--profile)
// is laid over it: objects merge member by member, other values are replaced.
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace platform {

class DeviceProfile {
public:
    using Json = nlohmann::ordered_json;

    // Loads the defaults from the content root's config/device_default.json, then `overlayFile` when
    // given. False with `error` when a file cannot be read or is not a JSON object.
    static bool Load(const std::filesystem::path& overlayFile = {}, std::string* error = nullptr);
    // Lays `overlay` over the profile in force (tests).
    static void Overlay(const Json& overlay);
    // The whole profile (loaded with the defaults on first use).
    static const Json& Get();
    // A member by a '/'-separated path ("analytics/latency_frames"), or `fallback`.
    template <class T> static T Value(const std::string& path, T fallback) {
        const Json* j = Find(path);
        if (!j) return fallback;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // A number the type cannot hold would convert to garbage, not throw.
            if (j->is_number()) {
                const double d = j->get<double>();
                if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                      d <= static_cast<double>(std::numeric_limits<T>::max())))
                    return fallback;
            }
        }
        try {
            return j->get<T>();
        } catch (const std::exception&) {
            return fallback;
        }
    }
    static const Json* Find(const std::string& path);
    static void Reset();

    // Objects merge member by member; other values are replaced.
    static void Merge(Json& base, const Json& overlay);
};

} // namespace platform
