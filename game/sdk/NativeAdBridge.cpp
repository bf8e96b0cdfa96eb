/*
 * Turns each operation into a call by name on the plugin object, with the arguments in a list. The
 * constructor creates that object, initialises it and names the listener. Everything goes through
 * Call, which holds the null check and the guard, so the operations themselves need neither.
 */
#include "game/sdk/NativeAdBridge.h"

NativeAdBridge::NativeAdBridge(GameObject* listener)
    : _adManager(platform::NativeAdPlugin::Create(platform::NativeAdPlugin::kManagerClass)) {
    Call("init", {std::string("activity")});
    // Passes the listener's name, not its pointer; a null listener is sent as an empty name.
    Call("setListenerObject", {listener ? listener->name() : std::string()});
}

int NativeAdBridge::Call(const std::string& method, const std::vector<platform::NativeArg>& args) {
    if (!_adManager) return 0;
    // Stays 0 if the guarded call ends before assigning it, so a caller can't tell a failed call
    // from a real 0.
    int result = 0;
    RunGuarded("[NativeAdBridge] " + method, [&] { result = _adManager->Call(method, args); });
    return result;
}

// Sends only a method name; the object it belongs to is the one named in the constructor. The
// other setters work the same way.
void NativeAdBridge::SetAdLoadedListener(const std::string& method) {
    Call("setAdLoadedListener", {method});
}
void NativeAdBridge::SetAdOpenedListener(const std::string& method) {
    Call("setAdOpenedListener", {method});
}
void NativeAdBridge::SetAdLoadFailListener(const std::string& method) {
    Call("setAdLoadFailListener", {method});
}
void NativeAdBridge::SetAdClosedListener(const std::string& method) {
    Call("setAdClosedListener", {method});
}
void NativeAdBridge::SetAdPaidListener(const std::string& method) {
    Call("setAdPaidListener", {method});
}
void NativeAdBridge::SetAdClickListener(const std::string& method) {
    Call("setAdClickListener", {method});
}

void NativeAdBridge::LoadNativeAd(const std::string& adId) {
    Call("loadNativeAd", {adId});
}

void NativeAdBridge::ShowNativeAd(const std::string& placement, int closeDelay,
                                  bool randomizeCloseButtonPosition) {
    // The plugin method takes these by position, so the list order matters and has to change
    // together with the plugin's signature.
    Call("showNativeAd", {placement, closeDelay, randomizeCloseButtonPosition});
}

void NativeAdBridge::ShowNativeAdDouble(const std::string& placement, const std::string& extraAdId,
                                        int closeDelay, bool randomizeCloseButtonPosition) {
    Call("showNativeAdDouble", {placement, extraAdId, closeDelay, randomizeCloseButtonPosition});
}

void NativeAdBridge::ShowNativeAdCollapsible(const std::string& placement, int closeDelay, int clickDelay,
                                             bool randomizeCloseButtonPosition) {
    Call("showNativeAdCollapsible", {placement, closeDelay, clickDelay, randomizeCloseButtonPosition});
}

void NativeAdBridge::CloseNativeAdCollapsible() {
    Call("closeCollapsibleAd");
}

void NativeAdBridge::ShowNativeAdBanner(int refreshInterval, NativeBannerPosition position) {
    // The plugin gets the enum's number: TopRight arrives as 5, so renumbering the enum changes
    // what is sent.
    Call("showNativeAdBanner", {refreshInterval, static_cast<int>(position)});
}

int NativeAdBridge::GetNativeBannerHeight() {
    // The one operation that hands Call's result back.
    return Call("getBannerHeight");
}
void NativeAdBridge::CloseNativeAdBanner() {
    Call("closeNativeAdBanner");
}
void NativeAdBridge::ShowNativeAOA(const std::string& placement) {
    Call("showAppOpenAd", {placement});
}
