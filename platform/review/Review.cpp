/*
 * Answers review requests and launches from the device profile. Each call is recorded and its
 * result chosen at once, then the callback is queued with that result, so a profile changed in
 * between does not alter an answer under way. A granted request yields a numbered ReviewInfo,
 * which the caller passes on to the launch.
 */
#include "platform/review/Review.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Text.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

// These are the names the profile uses, so success is spelled "ok" and not NoError. The
// specialization has to stand before the first use of EnumFromString with this type.
template <> struct engine::EnumNames<platform::ReviewErrorCode> {
    using E = platform::ReviewErrorCode;
    static constexpr std::pair<E, const char*> table[] = {{E::NoError, "ok"},
                                                          {E::ErrorRequestingFlow, "ErrorRequestingFlow"},
                                                          {E::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
                                                          {E::PlayStoreNotFound, "PlayStoreNotFound"}};
};

namespace platform {

namespace {
std::vector<std::string>& CallList() {
    static std::vector<std::string> calls;
    return calls;
}
int nextInfo = 0;
const engine::StaticReset resetReview([] { ReviewManager::Reset(); });

// The profile's answer for `step`; an unknown name fails with `fallback`.
ReviewErrorCode Outcome(const char* step, ReviewErrorCode fallback) {
    const auto name = DeviceProfile::Value<std::string>(std::string("review/") + step, "ok");
    return engine::EnumFromString<ReviewErrorCode>(name).value_or(fallback);
}

int Latency() {
    return DeviceProfile::Value<int>("review/latency_frames", 30);
}
} // namespace

void ReviewManager::RequestReviewFlow(RequestDone done) {
    CallList().push_back("request");
    engine::Log::Info("[Review] request flow");
    const ReviewErrorCode error = Outcome("request", ReviewErrorCode::ErrorRequestingFlow);
    // Ids start at 1 and count only granted requests; 0 marks a refused one, which
    // LaunchReviewFlow turns down.
    const ReviewInfo info{error == ReviewErrorCode::NoError ? ++nextInfo : 0};
    AnalyticsService::AfterFrames(Latency(), [done = std::move(done), error, info] {
        if (done) done(error, info);
    });
}

void ReviewManager::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
    CallList().push_back("launch");
    engine::Log::Info("[Review] launch flow " + std::to_string(info.id));
    // An id of 0 fails without asking the profile. Any other id is accepted, with no check that it
    // was handed out or not yet used.
    const ReviewErrorCode error =
        info.id == 0 ? ReviewErrorCode::ErrorLaunchingFlow : Outcome("launch", ReviewErrorCode::ErrorLaunchingFlow);
    AnalyticsService::AfterFrames(Latency(), [done = std::move(done), error] {
        if (done) done(error);
    });
}

const std::vector<std::string>& ReviewManager::Calls() {
    return CallList();
}

// Ids start again from 1 after this; answers already queued are not touched here.
void ReviewManager::Reset() {
    CallList().clear();
    nextInfo = 0;
}

} // namespace platform
