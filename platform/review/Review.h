#pragma once
// The store's in-app review. The local implementation shows nothing: each request and launch is logged
// and recorded, and answers through the main-thread queue review/latency_frames frames later (default
// 30). The profile's review/request and review/launch choose the answers: "ok" (the default) or an error
// name.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    PlayStoreNotFound = 3,
};

// What a granted request hands to the launch.
struct ReviewInfo {
    int id = 0;
};

class ReviewManager {
public:
    using RequestDone = std::function<void(ReviewErrorCode error, ReviewInfo info)>;
    using LaunchDone = std::function<void(ReviewErrorCode error)>;

    void RequestReviewFlow(RequestDone done);
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done);

    // "request", "launch": every call so far, in order.
    static const std::vector<std::string>& Calls();
    static void Reset();
};

} // namespace platform
