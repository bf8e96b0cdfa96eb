#include "game/sdk/KestroSDKManager.h"

#include "game/foundation/KestroEventManager.h"
#include "game/meta/InventoryManager.h"
#include "game/meta/KestroPlayerPrefs.h"
#include "game/meta/RemoteConfigCacheController.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AppsFlyerManager.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/IAPController.h"

namespace Kestro::SDK {

REGISTER_COMPONENT(KestroSDKManager);

namespace {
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

void KestroSDKManager::Awake() {
    isInitSDK = false;
    if (_instance) {
        DestroyImmediate(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    InitInfo();
}

void KestroSDKManager::InitInfo() {
    _inventory->InitData();
    _isNoads = _isNoAds();
    _appFlyerManager->InitInfo();
    Analytic::SetFirebaseManager(_firebaseManager.get());
    Analytic::ListenToPurchases();
    initSuccessToken = _firebaseManager->OnInitSuccess.Add([this] { OnInitSuccess(); });
    _firebaseManager->InitInfo();
    _inventory->Init();
    _adsManager->Init();
    isInitSDK = true;
}

void KestroSDKManager::OnInitSuccess() {
    if (_firebaseManager) _firebaseManager->OnInitSuccess.Remove(initSuccessToken);
    if (remoteConfigCacheController) remoteConfigCacheController->Init();
}

bool KestroSDKManager::_isNoAds() { return KestroPlayerPrefs::GetBool("no_ads"); }
bool KestroSDKManager::IsNoAdsInter() { return KestroPlayerPrefs::GetBool("no_ads_inter"); }
bool KestroSDKManager::IsNoAdsVIP() { return KestroPlayerPrefs::GetBool("no_ads_vip"); }
bool KestroSDKManager::IsNoAdsVip() { return KestroPlayerPrefs::GetBool(KEY_SAVE_ADS_VIP); }

void KestroSDKManager::SetNoAds(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads", isPruchased);
    _isNoads = isPruchased;
    if (isPruchased && _adsManager) _adsManager->HideBanner();
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

void KestroSDKManager::SetNoAdsInter(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads_inter", isPruchased);
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

void KestroSDKManager::SetNoAdsVip(bool isPruchased) {
    KestroPlayerPrefs::SetBool("no_ads_vip", isPruchased);
    KestroEventManager::EmitEvent(EV_PURCHASED_NOADS);
}

} // namespace Kestro::SDK
