/*
 * Drives the consent check through whole runs and judges each by its "ump_" analytics events, its
 * log lines, the component's flags and a count of continuation runs. Each test picks a service
 * behaviour through the geography setting, starts a check with Gather, and then runs frames until
 * the sequence ends or a set number has passed. Time comes from an overridden clock, so the
 * ten-second limit is crossed by changing a number, not by waiting. The geography has to be set
 * before Gather, and the clock override set again after each change to clock_.
 */
#include "ServicesFixture.h"
#include "engine/core/MainThreadDispatcher.h"
#include "sdk/consent/ConsentForm.h"
#include "services/consent/UMP.h"

#include <thread>

using Pelko::UMP;
using sdk::ConsentInformation;
using Names = std::vector<std::string>;

namespace {

class UMPTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Consent state sits behind static functions and outlives a fixture, so it is reset here
        // and again in TearDown. The stored choice is expected to survive this call: the relaunch
        // step of the Required test depends on that.
        ConsentInformation::ResetStateForTests();
        engine::Clock::SetMonotonicOverride(clock_);
        ump_ = engine::GameObject::Create("UMP")->AddComponent<UMP>();
    }
    void TearDown() override {
        ConsentInformation::ResetStateForTests();
        ServicesTest::TearDown();
    }
    void Geography(const char* where) { Settings({{"consent", {{"geography", where}}}}); }
    // Starts one check whose continuation counts its runs.
    engine::SequenceHandle Gather() {
        return ump_->StartSequence(ump_->DOGatherConsent([this] {
            ++continued_;
            mainThread_ = engine::MainThreadDispatcher::IsMainThread();
        }));
    }
    std::vector<std::string> UmpEvents() {
        std::vector<std::string> names;
        // Other services may log events too; keeping just the names that start with "ump_" lets
        // the tests compare whole lists in exact order.
        for (auto& n : Analytics().Names())
            if (n.rfind("ump_", 0) == 0) names.push_back(n);
        return names;
    }

    UMP* ump_ = nullptr;
    int continued_ = 0;
    bool mainThread_ = false;
    double clock_ = 500;
};

TEST_F(UMPTest, NotRequiredAllowsAdsAndRunsTheContinuationOnceOnTheMainThread) {
    Geography("other");
    engine::LogCapture log;
    auto check = Gather();
    ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
    Frames(5);  // the dispatched copy of the continuation has had its chance too
    EXPECT_EQ(continued_, 1);
    EXPECT_TRUE(mainThread_);
    EXPECT_TRUE(ump_->CanRequestAds());
    EXPECT_FALSE(ump_->isChecking);
    EXPECT_FALSE(ump_->HasUnknownError);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments; a list with one name needs none.
    EXPECT_EQ(UmpEvents(), (Names{"ump_update_success_NotRequired", "ump_status_NotRequired"}));
    EXPECT_TRUE(log.Contains("UMP UNKNOWN --> UPDATE"));
    EXPECT_TRUE(log.Contains("UMP Update NOTREQUIRED -- Consent has already been gathered or not required"));
}

TEST_F(UMPTest, RequiredShowsTheFormAndEitherAnswerLetsAdsStart) {
    Geography("EEA");
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "consent" : "do not consent");
        // Forgets the answer of the previous pass; with it still stored, the second pass would
        // show no form and the wait for it would fail.
        ConsentInformation::Reset();
        continued_ = 0;
        Analytics().Clear();
        auto check = Gather();
        ASSERT_TRUE(FramesUntil([] { return sdk::ConsentForm::IsShowing(); }));
        // The form waits for the player as long as it takes: no time-out while it is up.
        clock_ += 60;
        // The clock goes from 500 to 560 in the first pass and to 620 in the second, each jump far
        // beyond the 10 s after which a silent update is given up.
        engine::Clock::SetMonotonicOverride(clock_);
        Frames(30);
        EXPECT_TRUE(ump_->isChecking);
        EXPECT_FALSE(check.IsDone());
        EXPECT_EQ(UmpEvents(), Names{"ump_loadshow"});

        ASSERT_TRUE(sdk::ConsentForm::Choose(consent));
        ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
        Frames(3);
        EXPECT_EQ(UmpEvents(), (Names{"ump_loadshow", "ump_loadshow_success", "ump_status_Obtained"}));
        EXPECT_EQ(continued_, 1);
        EXPECT_EQ(ConsentInformation::StoredChoice(), consent);
        EXPECT_FALSE(ump_->HasUnknownError);
    }
    // Asked once: the next launch finds the choice and shows no form.
    ConsentInformation::ResetStateForTests();
    Analytics().Clear();
    auto again = Gather();
    ASSERT_TRUE(FramesUntil([&] { return again.IsDone(); }));
    // The last pass stored a refusal, so this also shows that a refusal counts as Obtained on the
    // next launch.
    EXPECT_EQ(UmpEvents(), (Names{"ump_update_success_Obtained", "ump_status_Obtained"}));
}

TEST_F(UMPTest, AnUpdateThatNeverAnswersTimesOutAfterTenSecondsAsAnUpdateError) {
    Geography("no answer");
    engine::LogCapture log;
    auto check = Gather();
    // With the clock standing still, even 120 frames must not end the check: the limit is measured
    // in seconds, not in frames.
    Frames(120);
    clock_ += 9.9;
    engine::Clock::SetMonotonicOverride(clock_);
    Frames(2);
    EXPECT_FALSE(check.IsDone());
    // The check began at 500, so 509.9 is still inside the limit and 510.1 is just past it.
    clock_ += 0.2;
    engine::Clock::SetMonotonicOverride(clock_);
    Frames(2);
    EXPECT_TRUE(check.IsDone());
    EXPECT_FALSE(ump_->isChecking);
    EXPECT_TRUE(ump_->HasUnknownError);
    EXPECT_FALSE(ump_->CanRequestAds());
    EXPECT_EQ(continued_, 0);
    EXPECT_EQ(UmpEvents(), (Names{"ump_update_error_Unknown", "ump_status_Unknown"}));
    EXPECT_TRUE(log.Contains("UMP UNKNOWN --> no answer within 10 s"));

    // A later check is not blocked by the silent one.
    Geography("other");
    auto retry = Gather();
    ASSERT_TRUE(FramesUntil([&] { return retry.IsDone(); }));
    Frames(3);
    EXPECT_EQ(continued_, 1);
}

TEST_F(UMPTest, OfflineIsAnUpdateErrorWithoutTheContinuation) {
    Geography("offline");
    auto check = Gather();
    ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
    // Gives a continuation that was dispatched by mistake the frames it would need to run, so that
    // the zero below means something.
    Frames(3);
    EXPECT_EQ(UmpEvents(), (Names{"ump_update_error_Unknown", "ump_status_Unknown"}));
    EXPECT_TRUE(ump_->HasUnknownError);
    EXPECT_EQ(continued_, 0);
}

TEST_F(UMPTest, ASecondCheckWhileOneRunsEndsAtOnceWithoutItsContinuation) {
    Geography("no answer");
    engine::LogCapture log;
    auto first = Gather();
    int second = 0;
    auto other = ump_->StartSequence(ump_->DOGatherConsent([&] { ++second; }));
    Frames(2);
    EXPECT_TRUE(other.IsDone());
    EXPECT_FALSE(first.IsDone());
    // One CHECKING line for two calls shows that the second stopped before it began any work of
    // its own.
    EXPECT_EQ(log.Count("UMP UNKNOWN CHECKING"), 1u);
    EXPECT_EQ(second, 0);
}

TEST_F(UMPTest, TheConsentAnswerIsHandedWholeToTheMainThread) {
    Geography("EEA");
    ConsentInformation::Reset();
    std::thread::id answeredOn;
    ConsentInformation::Update({}, [&](std::optional<sdk::FormError>) { answeredOn = std::this_thread::get_id(); });
    EXPECT_NE(answeredOn, std::this_thread::get_id());  // the service answers on its own thread
    // The check itself changes its flags only on the main thread: nothing moves until a frame runs.
    auto check = Gather();
    // Read before any frame runs: starting the sequence has already raised the flag, while the
    // events wait for the next frame.
    const bool checking = ump_->isChecking;
    EXPECT_TRUE(checking);
    EXPECT_TRUE(UmpEvents().empty());
    Frames(1);
    EXPECT_EQ(UmpEvents(), Names{"ump_loadshow"});
    EXPECT_FALSE(check.IsDone());
}

TEST_F(UMPTest, ResetForgetsTheChoice) {
    // Stored directly, without a check, so that the reset is the sole source of events.
    ConsentInformation::StoreChoice(true);
    ump_->ResetConsentInformation();
    EXPECT_FALSE(ConsentInformation::StoredChoice());
    EXPECT_EQ(UmpEvents(), Names{"ump_reset"});
}

} // namespace
