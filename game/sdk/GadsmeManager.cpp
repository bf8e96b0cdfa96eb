/*
 * Connects the placement SDK to the game through two subscriptions, one for lobby arrivals and one
 * for impressions. Init subscribes, passes on the current camera and then starts the SDK. Later
 * lobby events fetch the camera again through the static PlayerCamera hook, and OnDestroy drops
 * both subscriptions, which are bound to this object.
 */
#include "game/sdk/GadsmeManager.h"

#include "game/foundation/DebugCustom.h"
#include "game/foundation/FlowEvents.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "platform/ads/IAdProvider.h"

namespace Kestro::Ads {

REGISTER_COMPONENT(GadsmeManager);

namespace {
const StaticReset resetCamera([] { GadsmeManager::PlayerCamera = nullptr; });
}

void GadsmeManager::Init() {
    DebugCustom::Log("Start Init Gadsme");
    // Removing the old token first keeps a repeated Init from subscribing the same handler twice.
    FlowEvents::EV_GO_LOBBY_DONE.Remove(lobbyToken);
    lobbyToken = FlowEvents::EV_GO_LOBBY_DONE.Add(this, &GadsmeManager::OnLoadLevelDone);
    platform::InGamePlacementSdk::OnImpression.Remove(impressionToken);
    impressionToken = platform::InGamePlacementSdk::OnImpression.Add(this, &GadsmeManager::OnAdImpression);
    // Run by hand once, so a camera that already exists is set before the SDK starts.
    OnLoadLevelDone();
    platform::InGamePlacementSdk::Start();
    DebugCustom::Log("End Init Gadsme");
}

void GadsmeManager::OnDestroy() {
    FlowEvents::EV_GO_LOBBY_DONE.Remove(lobbyToken);
    platform::InGamePlacementSdk::OnImpression.Remove(impressionToken);
}

void GadsmeManager::OnLoadLevelDone() {
    OnGamePhaseChange(PlayerCamera ? PlayerCamera() : nullptr);
}

void GadsmeManager::OnGamePhaseChange(Camera* newCamera) {
    // With no camera to offer, the SDK keeps the one it was last given.
    if (newCamera) platform::InGamePlacementSdk::SetCamera(newCamera);
}

void GadsmeManager::OnAdImpression(const platform::InGameImpression& impression) {
    if (impression.currency != "USD") {
        Log::Warning("[Native Banner] impression of " + impression.placementId + " in " +
                     impression.currency + ", not reported as US dollars");
        return;
    }
    ImpressionData data;
    data.AdUnitIdentifier = "";
    data.Placement = impression.placementId;
    data.CountryCode = impression.countryCode;
    data.NetworkName = "Gadsme";
    data.Revenue = impression.netRevenue;
    data.AdFormat = AdsTypeName(AdsType::NativeBanner);
    data.AdMediation = platform::MediationNetwork::Custom;
    AnalyticsRevenueAds::SendEvent(data);
    DebugCustom::Log("[Native Banner] from:" + impression.placementId);
}

} // namespace Kestro::Ads
