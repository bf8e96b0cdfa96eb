"""The native and in-game ad sources of the Boot scene's ad facade (tools/make_scenes.py adds them)."""

INTERSTITIAL = 1  # AdsType flags


def add_providers(s, services):
    """Puts the native provider with its slots, and the in-game provider with its SDK manager, under the
    facade's object `services`."""
    slot = s.comp("NativeAdObject")
    native = s.comp("NativeAdsProvider", {"adConfigs": [
        {"adType": INTERSTITIAL, "adId": "native-interstitial", "nativeAdObject": {"ref": slot["id"]}}]})
    native_obj = s.obj("Native Ads", services, [native])
    s.obj("NativeAd Interstitial", native_obj, [slot])
    gadsme = s.comp("GadsmeManager")
    s.obj("InGame Ads", services, [s.comp("InGameAdsProvider", {"adsConfig": "AdsConfig",
                                                                "gadsmeManager": {"ref": gadsme["id"]}}), gadsme])
