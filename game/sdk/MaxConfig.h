/*
 * Holds the mediation settings as plain data with defaults, read-only getters for the key and ids,
 * and a Visit() that maps each setting to an archive key. MaxManager takes its Android unit ids
 * from here when it initializes, so later changes to those fields do not reach the ids it has
 * already copied.
 */
#pragma once
// The mediation SDK's key and unit ids, held by the mediation adapter. The unit defaults are the stand-in
// network's test units; the real key and ids are set in the scene.
#include "game/Common.h"
#include "platform/ads/MediationSdk.h"

#include <string>

namespace Kestro::Monetization::AdsDatabase {

struct MaxConfig {
    // These constants only seed the defaults below. They are not passed to Visit(), so they are
    // never part of the saved settings.
    static constexpr const char* ANDROID_BANNER_TEST_ID = "test-banner-android";
    static constexpr const char* IOS_BANNER_TEST_ID = "test-banner-ios";
    static constexpr const char* ANDROID_INTERSTITIAL_TEST_ID = "test-interstitial-android";
    static constexpr const char* IOS_INTERSTITIAL_TEST_ID = "test-interstitial-ios";
    static constexpr const char* ANDROID_REWARDED_VIDEO_TEST_ID = "test-rewarded-android";
    static constexpr const char* IOS_REWARDED_VIDEO_TEST_ID = "test-rewarded-ios";
    static constexpr const char* ANDROID_OPEN_TEST_ID = "test-app-open-android";
    static constexpr const char* IOS_OPEN_TEST_ID = "test-app-open-ios";

    std::string maxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
    // Unlike the unit ids, the two app ids have no default and stay empty until they are set.
    std::string androidAppId;
    std::string iosAppId;
    std::string androidBannerID = ANDROID_BANNER_TEST_ID;
    std::string iOSBannerID = IOS_BANNER_TEST_ID;
    // Has no getter; MaxManager reads it directly and applies it right after creating the banner.
    Color BannerBgColor{0, 0, 0, 1};
    platform::MediationBannerPosition BannerPosition = platform::MediationBannerPosition::BottomCenter;
    std::string androidInterstitialID = ANDROID_INTERSTITIAL_TEST_ID;
    std::string iOSInterstitialID = IOS_INTERSTITIAL_TEST_ID;
    std::string androidRewardedVideoID = ANDROID_REWARDED_VIDEO_TEST_ID;
    std::string iOSRewardedVideoID = IOS_REWARDED_VIDEO_TEST_ID;
    std::string androidAppOpenAdID = ANDROID_OPEN_TEST_ID;
    std::string iOSAppOpenAdID = IOS_OPEN_TEST_ID;

    // The getters return references into this struct, so a caller that may outlive it needs its
    // own copy.
    const std::string& MaxSdkKey() const { return maxSdkKey; }
    const std::string& AndroidAppId() const { return androidAppId; }
    const std::string& IosAppId() const { return iosAppId; }
    const std::string& AndroidBannerID() const { return androidBannerID; }
    const std::string& IOSBannerID() const { return iOSBannerID; }
    const std::string& AndroidInterstitialID() const { return androidInterstitialID; }
    const std::string& IOSInterstitialID() const { return iOSInterstitialID; }
    const std::string& AndroidRewardedVideoID() const { return androidRewardedVideoID; }
    const std::string& IOSRewardedVideoID() const { return iOSRewardedVideoID; }
    const std::string& AndroidAppOpenAdID() const { return androidAppOpenAdID; }
    const std::string& IOSAppOpenAdID() const { return iOSAppOpenAdID; }

    // The key strings match the field names exactly, including the mixed case of iosAppId and
    // iOSBannerID. Settings are stored under these strings, so changing one separates the field
    // from values already saved under the old key.
    void Visit(Archive& a) {
        a("maxSdkKey", maxSdkKey);
        a("androidAppId", androidAppId);
        a("iosAppId", iosAppId);
        a("androidBannerID", androidBannerID);
        a("iOSBannerID", iOSBannerID);
        a("BannerBgColor", BannerBgColor);
        a("BannerPosition", BannerPosition);
        a("androidInterstitialID", androidInterstitialID);
        a("iOSInterstitialID", iOSInterstitialID);
        a("androidRewardedVideoID", androidRewardedVideoID);
        a("iOSRewardedVideoID", iOSRewardedVideoID);
        a("androidAppOpenAdID", androidAppOpenAdID);
        a("iOSAppOpenAdID", iOSAppOpenAdID);
    }
};

} // namespace Kestro::Monetization::AdsDatabase
