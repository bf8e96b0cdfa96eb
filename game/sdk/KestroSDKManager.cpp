/*
 * Starts the SDK services from a single persistent root and keeps the no-ads flags in player
 * preferences. Awake() claims the root slot and runs InitInfo(), which starts the services in a
 * fixed order; remote config waits for the Firebase success event. The setters write a flag, save
 * it and then emit one shared event, so listeners read the new value. IsNoAds() answers from a
 * cached copy, which SetNoAds() and RefreshNoAds() keep current.
 */
#include "game/sdk/KestroSDKManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/KestroEventManager.h"
#include "game/sdk/InventoryManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/RemoteConfigCacheController.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AppsFlyerManager.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/IAPController.h"

namespace Kestro::SDK {

REGISTER_COMPONENT(KestroSDKManager);

namespace {
// Awake() treats a filled _instance as an existing root, so a reset has to empty the slot.
StaticReset resetSdkRoot([] { KestroSDKManager::ClearInstance(); });
}

void KestroSDKManager::Visit(Archive& a) {
    a("_isTestNoAds", _isTestNoAds);
    a("_appFlyerManager", _appFlyerManager);
    a("_firebaseManager", _firebaseManager);
    a("_adsManager", _adsManager);
    a("_iapManager", _iapManager);
    a("_inventory", _inventory);
    a("remoteConfigCacheController", remoteConfigCacheController);
}

AppsFlyerManager* KestroSDKManager::AppFlyerManager() const { return _appFlyerManager.get(); }
FirebaseManager* KestroSDKManager::firebaseManager() const { return _firebaseManager.get(); }
Monetization::Ads::AdManager* KestroSDKManager::AdsManager() const { return _adsManager.get(); }
Monetization::Iap::IAPController* KestroSDKManager::IAPManager() const { return _iapManager.get(); }
InventoryManager* KestroSDKManager::Inventory() const { return _inventory.get(); }

void KestroSDKManager::Awake() {
    isInitSDK = false;
    // A second root, for example from loading its scene again, removes itself here and starts no
    // services; the first one stays in charge.
    if (_instance) {
        DestroyImmediate(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    InitInfo();
}

void KestroSDKManager::InitInfo() {
    // A reference left unset in the scene skips its service with an error instead of crashing the rest.
    auto present = [](bool set, const char* field) {
        if (!set) Log::Error(std::string("KestroSDKManager: ") + field + " is not set");
        return set;
    };
    if (present(bool(_inventory), "_inventory")) _inventory->InitData();
    // Loads the cached flag before the ad facade starts, so IsNoAds() already gives the stored
    // answer during _adsManager->Init().
    _isNoads = _isNoAds();
    if (present(bool(_appFlyerManager), "_appFlyerManager")) _appFlyerManager->InitInfo();
    Analytic::SetFirebaseManager(_firebaseManager.get());
    Analytic::ListenToPurchases();
    if (present(bool(_firebaseManager), "_firebaseManager")) {
        // Subscribed before InitInfo() so that a success raised during that call is not missed.
        initSuccessToken = _firebaseManager->OnInitSuccess.Add([this] { OnInitSuccess(); });
        _firebaseManager->InitInfo();
    }
    if (_inventory) _inventory->Init();
    if (present(bool(_adsManager), "_adsManager")) _adsManager->Init();
    isInitSDK = true;
}

void KestroSDKManager::OnInitSuccess() {
    // One success is enough; dropping the handler keeps remote config from being initialized
    // again.
    if (_firebaseManager) _firebaseManager->OnInitSuccess.Remove(initSuccessToken);
    if (remoteConfigCacheController) remoteConfigCacheController->Init();
}

bool KestroSDKManager::_isNoAds() { return KestroPlayerPrefs::GetBool("no_ads"); }
bool KestroSDKManager::IsNoAdsInter() { return KestroPlayerPrefs::GetBool("no_ads_inter"); }
bool KestroSDKManager::IsNoAdsVIP() { return KestroPlayerPrefs::GetBool("no_ads_vip"); }
bool KestroSDKManager::IsNoAdsVip() { return KestroPlayerPrefs::GetBool(KEY_SAVE_ADS_VIP); }

void KestroSDKManager::SetNoAds(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads", isPruchased);
    KestroPlayerPrefs::SaveFlags(); // a paid entitlement is on disk before anything else happens
    _isNoads = isPruchased;
    // Only a purchase hides the banner. Clearing the flag does not show it again, though the event
    // below is emitted in both cases.
    if (isPruchased && _adsManager) _adsManager->HideBanner();
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

// Leaves the cached _isNoads alone: this flag has its own key and IsNoAdsInter() reads it from
// preferences on each call.
void KestroSDKManager::SetNoAdsInter(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads_inter", isPruchased);
    KestroPlayerPrefs::SaveFlags(); // a paid entitlement is on disk before anything else happens
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

void KestroSDKManager::SetNoAdsVip(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads_vip", isPruchased);
    KestroPlayerPrefs::SaveFlags(); // a paid entitlement is on disk before anything else happens
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

void KestroSDKManager::RefreshNoAds() {
    // The cache is updated before the event, so a listener that calls IsNoAds() sees the fresh
    // value.
    _isNoads = _isNoAds();
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

} // namespace Kestro::SDK
