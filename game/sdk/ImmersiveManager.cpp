/*
 * Turns each paint event from the native ad holder into an impression record and hands it to the
 * revenue analytics. Start() subscribes and keeps the token that OnDestroy() needs to unsubscribe.
 */
#include "game/sdk/ImmersiveManager.h"

#include "game/foundation/DebugCustom.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "platform/ads/IAdProvider.h"

namespace Kestro::Ads {

REGISTER_COMPONENT(ImmersiveManager);

void ImmersiveManager::Start() {
    if (platform::NativeAdHolder* holder = nativeAdHolder.get())
        paintedToken = holder->OnAdLoaded.Add(this, &ImmersiveManager::OnAdPainted);
    else
        Log::Warning("Chưa gán NativeAdHolder vào AdPaintTracker!");
}

void ImmersiveManager::OnDestroy() {
    if (platform::NativeAdHolder* holder = nativeAdHolder.get()) holder->OnAdLoaded.Remove(paintedToken);
}

void ImmersiveManager::OnAdPainted(platform::NativeAdHolder* sender, const std::string&) {
    if (!sender) return;
    // An untagged ad is still reported, under the fallback name. The same tag fills both the ad
    // unit and the placement, so reports group by it either way.
    const std::string tag = sender->adTag.empty() ? std::string(kUnknownPlacement) : sender->adTag;
    ImpressionData data;
    data.AdUnitIdentifier = tag;
    data.Placement = tag;
    data.CountryCode = "global";
    data.NetworkName = "pubscale_immersive";
    data.Revenue = 0;
    data.AdFormat = AdsTypeName(AdsType::NativeUI);
    data.AdMediation = platform::MediationNetwork::Custom;
    AnalyticsRevenueAds::SendEvent(data);
    DebugCustom::Log("[Immersive] Show");
}

} // namespace Kestro::Ads
