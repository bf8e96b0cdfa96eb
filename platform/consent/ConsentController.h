#pragma once
// User-consent gathering stand-in. The profile's "consent" chooses the outcome: "obtained" succeeds,
// "error" fails, "form" shows a form that the user accepts (success, a few frames later). The answer
// comes on a later frame, through OnConsentGatheringComplete with the success flag.
#include "engine/Engine.h"
#include <string>
#include <vector>

namespace platform {

class ConsentController : public engine::Behaviour {
public:
    COMPONENT_TYPE(ConsentController)
    static constexpr int kAnswerFrames = 1;
    static constexpr int kFormFrames = 30;

    engine::Event<bool> OnConsentGatheringComplete;

    // Starts gathering; a second call while one is under way is ignored.
    void GatherConsent();
    bool IsGathering() const { return gathering; }
    // How many times gathering was started.
    int GatherCount() const { return gatherCount; }
    // The outcome of the last completed gathering.
    bool CanRequestAds() const { return canRequestAds; }

private:
    engine::Routine Gather(std::string outcome);
    bool gathering = false;
    bool canRequestAds = false;
    int gatherCount = 0;
};

} // namespace platform
