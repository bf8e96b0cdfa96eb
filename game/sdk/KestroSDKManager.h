#pragma once
// The SDK block's root: one persistent component beside the game manager. Its creation starts the
// services in order (inventory feature, attribution, analytics service, ad facade) and it owns the
// no-ads purchase flags.
#include "game/Common.h"

namespace Kestro::Monetization::Ads {
class AdManager;
}
namespace Kestro::Monetization::Iap {
class IAPController;
}
class AppsFlyerManager;
class InventoryManager;
class RemoteConfigCacheController;

namespace Kestro::SDK {

class FirebaseManager;

class KestroSDKManager : public Behaviour {
public:
    COMPONENT_TYPE(KestroSDKManager)

    static constexpr const char* EV_PURCHASED_NOADS = "EV_PURCHASED_NOADS";
    static constexpr const char* KEY_SAVE_ADS_VIP = "key_save_ads_vip";

    static KestroSDKManager* Instance() { return _instance.get(); }

    bool IsTestNoAds() const { return _isTestNoAds; }
    AppsFlyerManager* AppFlyerManager() const;
    FirebaseManager* firebaseManager() const;
    Monetization::Ads::AdManager* AdsManager() const;
    Monetization::Iap::IAPController* IAPManager() const;
    InventoryManager* Inventory() const;

    bool IsNoAds() const { return _isNoads; }
    static bool _isNoAds();
    static bool IsNoAdsInter();
    static bool IsNoAdsVIP();
    static bool IsNoAdsVip();

    void SetNoAds(bool isPruchased);
    void SetNoAdsInter(bool isPruchased);
    void SetNoAdsVip(bool isPruchased);
    // Reads the cached no-ads flag again from the store (after a purchase or a restore wrote it) and
    // tells the offers, so none shows for goods already owned.
    void RefreshNoAds();

    // True once InitInfo has made its start calls; the Firebase manager may still report success
    // later.
    bool isInitSDK = false;
    Ref<RemoteConfigCacheController> remoteConfigCacheController;

    void Visit(Archive& a) override;

    // Empties only the static reference and does not destroy the component, so a later Awake can
    // claim the place.
    static void ClearInstance() { _instance = Ref<KestroSDKManager>(); }

protected:
    void Awake() override;

private:
    void InitInfo();
    void OnInitSuccess();

    static inline Ref<KestroSDKManager> _instance;
    bool _isTestNoAds = false;
    Ref<AppsFlyerManager> _appFlyerManager;
    Ref<FirebaseManager> _firebaseManager;
    Ref<Monetization::Ads::AdManager> _adsManager;
    Ref<Monetization::Iap::IAPController> _iapManager;
    Ref<InventoryManager> _inventory;
    bool _isNoads = false;
    // Kept so that OnInitSuccess can remove the subscription made in InitInfo.
    EventToken initSuccessToken = 0;
};

} // namespace Kestro::SDK
