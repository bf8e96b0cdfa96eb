/*
 * Drives the ad facade and the inventory from test buttons, with callbacks that only write to the
 * log, so the order of start, reward and finish can be read there. The ad methods look the facade
 * up through Facade() at each press and do nothing more when it is null.
 */
#include "game/sdk/AdsDemo.h"

#include "game/sdk/AdManager.h"
#include "game/sdk/InventoryManager.h"
#include "game/sdk/KestroSDKManager.h"

namespace Kestro::Monetization::Ads {

// The variable exists for its initialiser, which registers the factory under kTypeName during
// static initialisation.
[[maybe_unused]] static const bool registered = ComponentRegistry::Add(
    Demo::kTypeName, +[]() -> std::unique_ptr<Component> { return std::make_unique<Demo>(); });
INVOKABLE(Demo, ShowInterstitialAd);
INVOKABLE(Demo, ShowRewardedAds);
INVOKABLE(Demo, ShowBanner);
INVOKABLE(Demo, HideBanner);

namespace {

AdManager* Facade() {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    AdManager* ads = sdk ? sdk->AdsManager() : nullptr;
    if (!ads) Log::Warning("[Demo] no ad facade: the SDK root is not loaded");
    return ads;
}

} // namespace

void Demo::ShowInterstitialAd() {
    if (AdManager* ads = Facade())
        ads->ShowInterstitialAd(
            kPlacement, [] { Log::Info("Inter Start Show"); }, [] { Log::Info("Inter Complete Show"); });
}

void Demo::ShowRewardedAds() {
    if (AdManager* ads = Facade())
        ads->ShowRewardedAds(
            kPlacement, [] { Log::Info("Reward recived"); }, [] { Log::Info("Reward Start Show"); },
            [] { Log::Info("Reward Complete Show"); });
}

void Demo::ShowBanner() {
    if (AdManager* ads = Facade()) ads->ShowBanner();
}

void Demo::HideBanner() {
    if (AdManager* ads = Facade()) ads->HideBanner();
}

void Demo::AddResource(int id, float value) {
    // The id is cast to ResourceID without a range check, and the value keeps its fraction.
    if (InventoryManager* inventory = InventoryManager::Instance())
        inventory->ReceiveResource(static_cast<ResourceID>(id), value);
    else
        Log::Warning("[Demo] no inventory");
}

void Demo::AddResource(ResourceDefinitionSO& so, float value) {
    // The round trip through int drops the fraction toward zero: 2.9 is collected as 2.
    so.ExecuteCollect(static_cast<float>(static_cast<int>(value)));
}

} // namespace Kestro::Monetization::Ads
