#pragma once
// How one stand-in ad network answers, read from the device profile's "ads" member:
//   "ads": { "<network>": { "fill_rate": 1, "load_latency_frames": 30, "failure_code": 3,
//                           "show_end": "watched" | "closed_early" | "display_failed",
//                           "paid": { "value": 0.0125, "currency": "USD" },
//                           "show_frames": 120, "refresh_frames": 1800 } },
//   "region": "US"
// Missing members take the defaults below. Network names: "max", "admob", "pangle", "native", "ingame".
#include <string>

namespace platform {

enum class AdShowEnd { Watched, ClosedEarly, DisplayFailed };

struct AdNetworkProfile {
    float fillRate = 1;        // 0..1: the share of loads that fill
    int loadLatencyFrames = 30; // frames from a load call to its answer
    int failureCode = 3;        // the code of a load that does not fill ("no fill")
    AdShowEnd showEnd = AdShowEnd::Watched;
    double paidValue = 0.01;
    std::string paidCurrency = "USD";
    int showFrames = 120;     // frames a full-screen ad runs before its reward and close
    int refreshFrames = 1800; // frames between a banner's refreshes

    // The device's region, a two-letter country code (the profile's "region").
    static std::string Region();

    static AdNetworkProfile For(const std::string& network);
};

} // namespace platform
