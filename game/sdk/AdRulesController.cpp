/*
 * Answers ad-eligibility questions from saved preferences, the config asset and the clock. Init
 * comes first: it stores the first-open date and the first-session flag that the interstitial
 * check reads back. Interstitials pass a chain of gates, while the other kinds look only at the
 * enabled set and, except for rewarded, the no-ads purchase. The capping works only if
 * RecordInterstitialShown is called for interstitials that were shown.
 */
#include "game/sdk/AdRulesController.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Kestro::Monetization::Controllers {

REGISTER_COMPONENT(AdRulesController);

namespace {

const StaticReset resetLevelHook([] { AdRulesController::CurrentLevelHook = nullptr; });

// Local time in the round-trip form: "2026-01-01T12:00:00.0000000+00:00".
std::string RoundTripNow() {
    DateTime utc = Clock::UtcNow();
    TimeSpan offset = Clock::LocalOffset(utc);
    DateTime local = utc + offset;
    // The sign is printed on its own, so the minutes are absolute: an offset of -210 minutes comes
    // out as -03:30.
    long long minutes = std::llabs(offset.ticks / TimeSpan::TicksPerMinute);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02lld:%02lld", local.Year(),
                  local.Month(), local.Day(), local.Hour(), local.Minute(), local.Second(),
                  static_cast<long long>(local.Ticks() % TimeSpan::TicksPerSecond), offset.ticks < 0 ? '-' : '+',
                  minutes / 60, minutes % 60);
    return buf;
}

} // namespace

void AdRulesController::Init() { InitializeTracking(); }

void AdRulesController::InitializeTracking() {
    bool firstRun = false;
    if (!PlayerPrefs::HasKey(PREF_FIRST_OPEN_DATE)) {
        PlayerPrefs::SetString(PREF_FIRST_OPEN_DATE, RoundTripNow());
        firstRun = true;
    }
    // Written on every call, so the launch after the first clears the flag. A second call within
    // the first session clears it too, because the date exists by then.
    PlayerPrefs::SetInt(PREF_IS_FIRST_SESSION, firstRun ? 1 : 0);
}

AdsDatabase::AdsConfig* AdRulesController::Config() {
    AdsDatabase::AdsConfig* config = adsConfig.get();
    if (!config) Log::Error(kMissingConfig);
    return config;
}

bool AdRulesController::IsNoAds() { return KestroPlayerPrefs::GetBool("no_ads"); }

int AdRulesController::CurrentLevel() {
    if (CurrentLevelHook) return CurrentLevelHook();
    return KestroPlayerPrefs::GetInt(PREF_CURRENT_LEVEL, 1);
}

// A missing config counts as every kind being off.
bool AdRulesController::KindActive(AdsType type) {
    AdsDatabase::AdsConfig* config = Config();
    return config && HasAdsType(config->activeAds, type);
}

bool AdRulesController::CanShowInterstitial() {
    if (IsNoAds()) return false;
    AdsDatabase::AdsConfig* config = Config();
    if (!config) return false;
    if (!HasAdsType(config->activeAds, AdsType::Interstitial)) return false;
    // The threshold level itself passes: with 5, levels 1 to 4 are refused and 5 is allowed.
    if (config->InterstitialLevelActive() > static_cast<float>(CurrentLevel())) return false;
    DateTime firstOpen;
    // A missing or unreadable date skips the day gate instead of blocking the ad.
    if (DateTime::TryParseIso8601(PlayerPrefs::GetString(PREF_FIRST_OPEN_DATE), firstOpen)) {
        // The current time is taken in the same kind as the parsed date, so the difference is not
        // shifted by the local offset.
        DateTime now = firstOpen.Kind() == DateTimeKind::Utc ? Clock::UtcNow() : Clock::Now();
        if ((now - firstOpen).TotalDays() < config->InterstitialDayActive()) return false;
    }
    float delay = PlayerPrefs::GetInt(PREF_IS_FIRST_SESSION, 1) == 1 ? config->InterstitialFirstStartDelay()
                                                                      : config->InterstitialStartDelay();
    float now = Time::realtimeSinceStartup();
    if (now < delay) return false;
    // The initial -9999 lets the first interstitial through: at 30 seconds the gap is already
    // 10029.
    return now - lastInterstitialTime >= config->InterstitialShowingDelay();
}

bool AdRulesController::CanShowBanner() { return !IsNoAds() && KindActive(AdsType::Banner); }
bool AdRulesController::CanShowAOA() { return !IsNoAds() && KindActive(AdsType::AOA); }
bool AdRulesController::CanShowMRec() { return !IsNoAds() && KindActive(AdsType::MRec); }
// Rewarded ads stay available after a no-ads purchase.
bool AdRulesController::CanShowRewared() { return KindActive(AdsType::Rewarded); }

// Seconds since startup, not saved, so the interval does not carry over to the next launch.
void AdRulesController::RecordInterstitialShown() { lastInterstitialTime = Time::realtimeSinceStartup(); }

} // namespace Kestro::Monetization::Controllers
