/*
 * Runs one consent gathering at a time as a routine that waits some frames, stores the outcome and
 * notifies listeners.
 */
#include "platform/consent/ConsentController.h"
#include "engine/core/Guard.h"
#include "platform/profile/DeviceProfile.h"

namespace platform {

REGISTER_COMPONENT(ConsentController);

void ConsentController::GatherConsent() {
    if (gathering) return;
    gathering = true;
    ++gatherCount;
    StartRoutine(Gather(DeviceProfile::Value<std::string>("consent", "obtained")));
}

engine::Routine ConsentController::Gather(std::string outcome) {
    int frames = outcome == "form" ? kFormFrames : kAnswerFrames;
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    // Cleared before the listeners run, so one of them may call GatherConsent again.
    gathering = false;
    // Any outcome except "error" counts as success.
    canRequestAds = outcome != "error";
    engine::RunGuarded("[Consent] listener", [this] { OnConsentGatheringComplete.Invoke(canRequestAds); });
}

} // namespace platform
