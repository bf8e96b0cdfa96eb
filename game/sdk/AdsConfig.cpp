/*
 * Names the ad kinds and answers three ad thresholds through remote config, handing it the asset's
 * own field as the default on every call, so a changed remote value counts from the next read. The
 * test device check stands apart and touches no asset state.
 */
#include "game/sdk/AdsConfig.h"
#include "game/sdk/FireBaseRemoteConfig.h"

#include <algorithm>
#include <cctype>

const char* AdsTypeName(AdsType type) {
    switch (type) {
    case AdsType::None: return "None";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::Rewarded: return "Rewarded";
    case AdsType::Banner: return "Banner";
    case AdsType::AOA: return "AOA";
    case AdsType::MRec: return "MRec";
    case AdsType::NativeFullscreen: return "NativeFullscreen";
    case AdsType::NativeBanner: return "NativeBanner";
    case AdsType::NativeUI: return "NativeUI";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from a stray
    // integer.
    return "None";
}

namespace Kestro::Monetization::AdsDatabase {

REGISTER_DATA_ASSET(AdsConfig);

using Kestro::SDK::FireBaseRemoteConfig;

float AdsConfig::InterstitialShowingDelay() const {
    return FireBaseRemoteConfig::GetFloatConfig("inter_ads_capping", interstitialShowingDelay);
}
float AdsConfig::InterstitialDayActive() const {
    return FireBaseRemoteConfig::GetFloatConfig("inter_ads_day_start", interstitialDayActive);
}
float AdsConfig::InterstitialLevelActive() const {
    return FireBaseRemoteConfig::GetFloatConfig("inter_ads_level_start", interstitialLevelActive);
}

bool AdsConfig::AreTestDeviceIDsValid(const std::vector<std::string>* list) {
    if (!list) return true;
    // An empty id counts as blank too, since all_of over no characters is true: {"a1", " "} fails,
    // {"a1"} passes.
    return std::none_of(list->begin(), list->end(), [](const std::string& id) {
        // The unsigned char parameter matters: isspace is undefined for the negative values a
        // plain char can hold.
        return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    });
}

} // namespace Kestro::Monetization::AdsDatabase
