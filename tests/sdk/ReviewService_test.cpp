// The review stand-in: each scripted outcome answers the request and the launch from a
// worker thread; bad settings keep the desktop default.
#include "sdk/review/ReviewService.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "sdk/ServicesSettings.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

using sdk::ReviewErrorCode;
using sdk::ReviewService;

namespace {

struct Answer {
    bool requested = false, info = false, launched = false, success = false, done = false;
    ReviewErrorCode error = ReviewErrorCode::ErrorUnknown;
    std::thread::id thread;
};

Answer RunFlow() {
    auto& service = ReviewService::Instance();
    Answer a;
    service.RequestReviewFlow([&](std::optional<sdk::ReviewInfo> info, ReviewErrorCode error) {
        a.requested = true;
        a.info = info.has_value();
        a.error = error;
        a.thread = std::this_thread::get_id();
        if (info)
            service.LaunchReviewFlow(*info, [&](bool success, bool done) {
                a.launched = true;
                a.success = success;
                a.done = done;
            });
    });
    // The callbacks write to the local Answer by reference, from another thread. Returning before
    // they have finished would leave them a dead object and the test a half-filled copy.
    service.WaitIdle();
    return a;
}

TEST(ReviewService, EachOutcomeAnswersFromAWorkerThread) {
    auto& service = ReviewService::Instance();
    struct Case {
        const char* outcome;
        bool info, launched, success;
        ReviewErrorCode error;
    } cases[] = {{"request_fails", false, false, false, ReviewErrorCode::PlayStoreNotFound},
                 {"launch_fails", true, true, false, ReviewErrorCode::NoError},
                 {"succeeds", true, true, true, ReviewErrorCode::NoError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        service.Configure({{"outcome", c.outcome}, {"latencyMs", 5}});
        Answer a = RunFlow();
        EXPECT_TRUE(a.requested);
        EXPECT_NE(a.thread, std::this_thread::get_id());
        EXPECT_EQ(a.info, c.info);
        EXPECT_EQ(a.error, c.error);
        EXPECT_EQ(a.launched, c.launched);
        EXPECT_EQ(a.success, c.success);
        // Without a launch, done keeps its initial false. With one it must be true even when
        // success is false, as in launch_fails.
        if (c.launched) {
            EXPECT_TRUE(a.done);
        }
    }
    EXPECT_STREQ(sdk::ToString(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
    service.SetOutcome(ReviewService::Outcome::RequestFails);
}

TEST(ReviewService, BadSettingsKeepWhatWasThere) {
    auto& service = ReviewService::Instance();
    service.SetOutcome(ReviewService::Outcome::RequestFails);
    engine::LogCapture log;
    service.Configure({{"outcome", "always"}, {"latencyMs", -3}});
    service.Configure({{"outcome", 7}, {"latencyMs", "slow"}});
    service.Configure(nlohmann::json::array());
    EXPECT_EQ(service.outcome(), ReviewService::Outcome::RequestFails);
    // Five lines, one per bad value: two from each of the first two calls and one for the array
    // given in place of an object.
    EXPECT_EQ(log.Count("[ReviewService]"), 5u);
    EXPECT_FALSE(RunFlow().info);
}

TEST(ReviewService, TheFirstRequestReadsTheServicesSettings) {
    auto& service = ReviewService::Instance();
    sdk::ServicesSettings::SetDocumentForTests({{"review", {{"outcome", "succeeds"}}}});
    // Must come after the document is set: the reset makes the next request read the settings
    // again.
    service.Reset();
    Answer a = RunFlow();
    EXPECT_TRUE(a.success);
    // The shipped settings keep the desktop default.
    engine::Resources::SetRoots({std::filesystem::path(TURBOLANE_SOURCE_DIR) / "resources"});
    // Drops the test's document, so that the shipped file under the new root is read instead.
    sdk::ServicesSettings::Reset();
    service.Reset();
    engine::LogCapture log;
    EXPECT_FALSE(RunFlow().info);
    EXPECT_FALSE(log.Contains("review"));  // the section is there and well formed
    EXPECT_EQ(service.outcome(), ReviewService::Outcome::RequestFails);
    engine::Resources::SetRoots({});
    sdk::ServicesSettings::Reset();
    service.Reset();
}

} // namespace
