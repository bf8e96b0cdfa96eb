/*
 * Builds a network's settings by reading each key under its "ads/" path from the device profile,
 * with the struct's defaults as fallbacks.
 */
#include "platform/ads/AdNetworkProfile.h"

#include "engine/core/Log.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>

namespace platform {

AdNetworkProfile AdNetworkProfile::For(const std::string& network) {
    AdNetworkProfile p;
    const std::string at = "ads/" + network + "/";
    // Out-of-range numbers are pulled in: a fill rate of 1.5 becomes 1, and a latency of -5
    // becomes 0.
    p.fillRate = std::clamp(DeviceProfile::Value<float>(at + "fill_rate", p.fillRate), 0.0f, 1.0f);
    p.loadLatencyFrames = std::max(0, DeviceProfile::Value<int>(at + "load_latency_frames", p.loadLatencyFrames));
    p.failureCode = DeviceProfile::Value<int>(at + "failure_code", p.failureCode);
    // An unknown ending only logs a warning; showEnd then keeps its default, Watched.
    const std::string end = DeviceProfile::Value<std::string>(at + "show_end", "watched");
    if (end == "closed_early")
        p.showEnd = AdShowEnd::ClosedEarly;
    else if (end == "display_failed")
        p.showEnd = AdShowEnd::DisplayFailed;
    else if (end != "watched")
        engine::Log::Warning("ads/" + network + "/show_end: unknown value \"" + end + "\", taken as watched");
    p.paidValue = DeviceProfile::Value<double>(at + "paid/value", p.paidValue);
    p.paidCurrency = DeviceProfile::Value<std::string>(at + "paid/currency", p.paidCurrency);
    // Both lengths are at least one frame, so a 0 in the profile becomes 1.
    p.showFrames = std::max(1, DeviceProfile::Value<int>(at + "show_frames", p.showFrames));
    p.refreshFrames = std::max(1, DeviceProfile::Value<int>(at + "refresh_frames", p.refreshFrames));
    return p;
}

std::string AdNetworkProfile::Region() {
    return DeviceProfile::Value<std::string>("region", "US");
}

} // namespace platform
