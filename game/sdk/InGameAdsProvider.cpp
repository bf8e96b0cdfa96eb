/*
 * Answers the ad facade for placements that live in the game world, using one SDK-wide switch for
 * showing and hiding. The no-ads flag blocks both readiness and switching on, so once
 * OnNoAdsPurchased() has run, later sticky requests leave the SDK off.
 */
#include "game/sdk/InGameAdsProvider.h"

#include "game/foundation/FlowEvents.h"
#include "platform/ads/InGamePlacements.h"

namespace Kestro::Ads {

REGISTER_COMPONENT(InGameAdsProvider);

bool InGameAdsProvider::IsFullscreen(AdsType type) {
    return type == AdsType::Interstitial || type == AdsType::Rewarded || type == AdsType::AOA;
}

bool InGameAdsProvider::IsAdReady(AdsType type) {
    return !IsFullscreen(type) && !isNoAdsPurchased && platform::InGamePlacementSdk::IsStarted();
}

void InGameAdsProvider::ShowFullscreenAd(AdsType, const std::string&, AdCallback, AdCallback onFinish,
                                         AdCallback) {
    // Only the finish callback runs, so a waiting caller can continue, and no reward is granted
    // for an ad that was not shown.
    if (onFinish) onFinish();
}

void InGameAdsProvider::ShowStickyAd(AdsType) {
    if (!isNoAdsPurchased) platform::InGamePlacementSdk::SetEnabled(true);
}

void InGameAdsProvider::HideStickyAd(AdsType) {
    platform::InGamePlacementSdk::SetEnabled(false);
}

void InGameAdsProvider::OnNoAdsPurchased() {
    // Set before the shutdown so that a later ShowStickyAd() cannot switch the SDK back on.
    isNoAdsPurchased = true;
    DisableAllInGameAds();
}

void InGameAdsProvider::DisableAllInGameAds() {
    platform::InGamePlacementSdk::SetEnabled(false);
    for (platform::InGamePlacement* p : platform::InGamePlacementSdk::Placements())
        p->gameObject()->SetActive(false);
}

void InGameAdsProvider::OnLoadLevelDone() {
    // Unsubscribes first, so that later lobby events do not initialize the manager again.
    FlowEvents::EV_GO_LOBBY_DONE.Remove(this, &InGameAdsProvider::OnLoadLevelDone);
    if (GadsmeManager* manager = gadsmeManager.get()) manager->Init();
}

} // namespace Kestro::Ads
