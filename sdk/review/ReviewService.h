#pragma once
// Stand-in for the platform's in-app review service. The game asks for a review flow,
// then launches it with the information it got; both answers arrive on a worker thread
// of the service, as the real ones do, and the caller hands them to the main thread.
//
// What happens is scripted by the "review" section of the services settings file:
//     {"outcome": "request_fails" | "launch_fails" | "succeeds", "latencyMs": 0..5000}
// The desktop has no store app, so the default is "request_fails" (PlayStoreNotFound).
// A missing or bad section keeps the default, logged once. Any thread.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sdk {

enum class ReviewErrorCode : int { NoError = 0, ErrorUnknown = 1, PlayStoreNotFound = 2 };

// The member name, as the review log lines spell it.
constexpr const char* ToString(ReviewErrorCode e) {
    switch (e) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::ErrorUnknown: return "ErrorUnknown";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    }
    return "ErrorUnknown";
}

// What a successful request hands to the launch.
struct ReviewInfo {
    int id = 0;
};

class ReviewService {
public:
    enum class Outcome { RequestFails, LaunchFails, Succeeds };
    using RequestDone = std::function<void(std::optional<ReviewInfo> info, ReviewErrorCode error)>;
    using LaunchDone = std::function<void(bool success, bool done)>;

    static ReviewService& Instance();
    ~ReviewService();

    // Applies a "review" section; anything it does not set keeps its default. The first
    // request reads the section of the services settings unless a test set an outcome.
    void Configure(const nlohmann::json& section);
    void SetOutcome(Outcome outcome, int latencyMs = 0);
    // Back to the desktop default; the next request reads the settings again.
    void Reset();
    Outcome outcome() const;

    void RequestReviewFlow(RequestDone done);
    void LaunchReviewFlow(ReviewInfo info, LaunchDone done);

    int requestCount() const;
    int launchCount() const;
    // Waits for every answer still on its way (tests, and at exit).
    void WaitIdle();

private:
    ReviewService() = default;
    void Run(std::function<void()> answer);
    void EnsureConfigured();

    mutable std::mutex mutex_;
    Outcome outcome_ = Outcome::RequestFails;
    int latencyMs_ = 0;
    int requests_ = 0, launches_ = 0, nextId_ = 0;
    bool configured_ = false;
    std::vector<std::thread> workers_;
};

} // namespace sdk
