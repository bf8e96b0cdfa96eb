/*
 * Runs the consent flow as a chain of SDK callbacks that ends in one of two places. GatherConsent
 * updates the consent information, then either goes on to LoadConsentForm or completes at once
 * when no form is available. An error at either stage goes to Fail, and both endings raise
 * OnConsentGatheringComplete, so a listener learns the outcome either way.
 */
#include "game/sdk/GoogleMobileAdsConsentController.h"

#include "platform/ads/NetworkSdk.h"

REGISTER_COMPONENT(GoogleMobileAdsConsentController);

namespace {

platform::NetworkSdk& Sdk() {
    return platform::NetworkSdk::Instance();
}

} // namespace

void GoogleMobileAdsConsentController::GatherConsent() {
    Log::Info("ConsentManager: Bắt đầu quá trình thu thập consent...");
    Ref<GoogleMobileAdsConsentController> self(this);
    Sdk().RequestConsentInfoUpdate({false}, [self](const platform::NetworkAdError* error) {
        // The answer can come after this component is gone, so the callback holds a Ref and gives
        // up when it yields nothing.
        GoogleMobileAdsConsentController* c = self.get();
        if (!c) return;
        if (error) {
            c->Fail("Lỗi khi cập nhật thông tin consent: " + error->GetMessage());
        } else if (Sdk().IsConsentFormAvailable()) {
            Log::Info("ConsentManager: Form consent có sẵn. Đang tải...");
            c->LoadConsentForm();
        } else {
            Log::Info("ConsentManager: Không cần hiển thị form consent. Quá trình hoàn tất.");
            c->CompleteConsentGathering();
        }
    });
}

void GoogleMobileAdsConsentController::LoadConsentForm() {
    Ref<GoogleMobileAdsConsentController> self(this);
    Sdk().LoadAndShowConsentFormIfRequired([self](const platform::NetworkAdError* error) {
        GoogleMobileAdsConsentController* c = self.get();
        if (!c) return;
        if (error) {
            c->Fail("Lỗi khi tải và hiển thị form: " + error->GetMessage());
            return;
        }
        Log::Info("ConsentManager: Hiển thị form thành công. Quá trình hoàn tất.");
        c->CompleteConsentGathering();
    });
}

void GoogleMobileAdsConsentController::Fail(const std::string& message) {
    Log::Error("ConsentManager: " + message);
    // Listeners get the same text that was logged, without the prefix; isReady is left as it was.
    RunGuarded("[Consent] listener", [&] { OnConsentGatheringComplete.Invoke(false, message); });
}

void GoogleMobileAdsConsentController::CompleteConsentGathering() {
    // Set before the listeners run, so one that asks IsReady() already gets true.
    isReady = true;
    RunGuarded("[Consent] listener", [this] { OnConsentGatheringComplete.Invoke(true, "Success"); });
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    // Asks the SDK directly and does not depend on isReady.
    return Sdk().CanRequestAds();
}

void GoogleMobileAdsConsentController::ResetConsent() {
    Sdk().ResetConsent();
    Log::Info("ConsentManager: Đã reset trạng thái consent.");
}
