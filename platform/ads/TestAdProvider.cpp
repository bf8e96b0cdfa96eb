/*
 * Acts out an ad show from preset fields, so that a caller meets chosen timings and failures.
 * ShowFullscreenAd stores the callbacks, Update counts the frames down, and Finish closes the show
 * and places the reward before or after the finish callback.
 */
#include "platform/ads/TestAdProvider.h"
#include <stdexcept>

namespace platform {

REGISTER_COMPONENT(TestAdProvider);

void TestAdProvider::Init() { calls.push_back({"Init", AdsType::None, ""}); }

bool TestAdProvider::IsAdReady(AdsType type) {
    calls.push_back({"IsAdReady", type, ""});
    return HasAdsType(ready, type);
}

void TestAdProvider::ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback start,
                                      AdCallback finish, AdCallback rewardCb) {
    calls.push_back({"ShowFullscreenAd", type, placement});
    onStart = std::move(start);
    onFinish = std::move(finish);
    onReward = std::move(rewardCb);
    // The callbacks are already stored, so ReplayLastCallbacks can still fire them after this
    // throw.
    if (throwOnShow) throw std::runtime_error("scripted show failure");
    showType = type;
    rewardInFrames = 0;
    if (failShow) {
        if (onFinish) onFinish();
        return;
    }
    showing = true;
    if (onStart) onStart();
    framesLeft = finishAfterFrames;
    // Zero finishes inside this call; a negative count never runs down, so the show stays open
    // until something else calls Finish.
    if (finishAfterFrames == 0) Finish();
    if (throwAfterShow) throw std::runtime_error("scripted failure after the show");
}

void TestAdProvider::Finish() {
    if (!showing) return;
    showing = false;
    bool rewarded = showType == AdsType::Rewarded;
    if (rewarded && reward == RewardTiming::BeforeFinish && onReward) onReward();
    if (onFinish) onFinish();
    if (rewarded && reward == RewardTiming::AfterFinish) rewardInFrames = 1;
}

void TestAdProvider::ReplayLastCallbacks() {
    if (onStart) onStart();
    if (onReward) onReward();
    if (onFinish) onFinish();
}

void TestAdProvider::Update() {
    // Late rewards go before the countdown, so a show that ends in this Update pays in the next.
    // With finishAfterFrames 2 and AfterFinish, the second Update finishes and the third rewards.
    if (rewardInFrames > 0 && --rewardInFrames == 0 && onReward) onReward();
    if (showing && framesLeft > 0 && --framesLeft == 0) Finish();
}

void TestAdProvider::ShowStickyAd(AdsType type) {
    calls.push_back({"ShowStickyAd", type, ""});
    stickyShown = true;
}

void TestAdProvider::HideStickyAd(AdsType type) {
    calls.push_back({"HideStickyAd", type, ""});
    stickyShown = false;
}

std::vector<TestAdProvider::AdCall> TestAdProvider::CallsOf(const std::string& op) const {
    std::vector<AdCall> out;
    for (const AdCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

} // namespace platform
