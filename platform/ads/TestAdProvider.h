#pragma once
// An ad provider scripted by tests: which kinds are ready, when a full-screen ad finishes (inside the
// show call, after N frames, or when told), whether the reward comes before or after the finish, a
// failed show, a show that throws before or after showing. Every call is recorded.
#include "engine/Engine.h"
#include "platform/ads/IAdProvider.h"
#include <string>
#include <vector>

namespace platform {

class TestAdProvider : public engine::Behaviour, public Kestro::Ads::IAdProvider {
public:
    COMPONENT_TYPE(TestAdProvider)
    using AdCallback = Kestro::Ads::AdCallback;

    enum class RewardTiming { None, BeforeFinish, AfterFinish };
    static constexpr int kNever = -1;

    struct AdCall {
        std::string op; // "Init", "IsAdReady", "ShowFullscreenAd", "ShowStickyAd", "HideStickyAd"
        AdsType type = AdsType::None;
        std::string placement;
        bool operator==(const AdCall&) const = default;
    };

    // Script.
    std::string name = "test";
    int priority = 0;
    AdsType ready = AdsType::None;
    int finishAfterFrames = 0;             // 0: inside the show call; kNever: only by Finish()
    RewardTiming reward = RewardTiming::BeforeFinish; // rewarded ads only
    bool failShow = false;                  // finishes at once, without start or reward
    bool throwOnShow = false;               // throws before showing (its callbacks are kept)
    bool throwAfterShow = false;            // throws once the ad was shown (and finished, if due at once)

    std::string ProviderName() const override { return name; }
    int Priority() const override { return priority; }
    void Init() override;
    bool IsAdReady(AdsType type) override;
    void ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart, AdCallback onFinish,
                          AdCallback onReward) override;
    void ShowStickyAd(AdsType type) override;
    void HideStickyAd(AdsType type) override;

    // Ends the full-screen ad on screen now.
    void Finish();
    // Calls the last show's three callbacks again, as a faulty network SDK might.
    void ReplayLastCallbacks();
    bool IsShowing() const { return showing; }
    bool StickyShown() const { return stickyShown; }

    const std::vector<AdCall>& Calls() const { return calls; }
    // The calls of one operation.
    std::vector<AdCall> CallsOf(const std::string& op) const;
    void ClearCalls() { calls.clear(); }

protected:
    void Update() override;

private:
    std::vector<AdCall> calls;
    bool showing = false;
    bool stickyShown = false;
    int framesLeft = 0;
    int rewardInFrames = 0; // a reward due after the finish
    AdsType showType = AdsType::None;
    AdCallback onStart, onFinish, onReward;
};

} // namespace platform
