/*
 * Takes consent from the first request to the stored choice: an update finds the status, a form
 * asks for a choice where one is required, and the stored choice keeps later updates from asking
 * again. Updates answer on another thread, so the tests wait for an atomic flag, while the form
 * appears and disappears with engine frames that the tests step themselves. The form is asked for
 * only after an update has answered. The status lives in memory and the choice also in a file, and
 * the two are cleared by different calls.
 */
#include "SdkFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/ui/EventSystem.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentInformation.h"

#include <atomic>
#include <thread>

using sdk::ConsentForm;
using sdk::ConsentInformation;
using sdk::ConsentStatus;

namespace {

class ConsentTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        ConsentInformation::ResetStateForTests();
    }
    // Undoes SetUp in reverse, so consent state is dropped while the base fixture is still up.
    void TearDown() override {
        ConsentInformation::ResetStateForTests();
        SdkTest::TearDown();
    }
    struct Answer {
        // Only this flag is atomic. The other two fields are plain and may be read once it has
        // been seen true.
        std::atomic<bool> answered{false};
        std::optional<sdk::FormError> error;
        std::thread::id thread;
    };
    // The callback keeps a reference to the Answer, so the Answer must outlive it.
    void Update(Answer& a, sdk::ConsentRequestParameters request = {}) {
        ConsentInformation::Update(request, [&a](std::optional<sdk::FormError> e) {
            a.error = e;
            a.thread = std::this_thread::get_id();
            // Set last, because it publishes the error and the thread written before it.
            a.answered = true;
        });
    }
    void Geography(const char* where) { Settings({{"consent", {{"geography", where}}}}); }
};

TEST_F(ConsentTest, TheSettingsGeographyDecidesTheStatusAndTheAnswerComesFromAWorker) {
    struct Case {
        const char* geography;
        ConsentStatus status;
        bool canRequestAds;
        sdk::PrivacyOptionsRequirementStatus privacy;
    };
    using P = sdk::PrivacyOptionsRequirementStatus;
    // A geography the settings do not define, "somewhere", is treated like "other": no consent is
    // needed and ads are allowed.
    for (const Case& c : {Case{"other", ConsentStatus::NotRequired, true, P::NotRequired},
                          Case{"EEA", ConsentStatus::Required, false, P::Required},
                          Case{"somewhere", ConsentStatus::NotRequired, true, P::NotRequired}}) {
        SCOPED_TRACE(c.geography);
        // Without this the status of the previous case would still be there and could hide an
        // update that changed nothing.
        ConsentInformation::ResetStateForTests();
        Geography(c.geography);
        Answer a;
        Update(a);
        ASSERT_TRUE(WaitFor([&] { return a.answered.load(); }));
        EXPECT_FALSE(a.error);
        EXPECT_NE(a.thread, std::this_thread::get_id());
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.status);
        EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequestAds);
        EXPECT_EQ(ConsentInformation::GetPrivacyOptionsRequirementStatus(), c.privacy);
    }
}

TEST_F(ConsentTest, OfflineFailsAndNoAnswerNeverAnswers) {
    Geography("offline");
    Answer offline;
    Update(offline);
    ASSERT_TRUE(WaitFor([&] { return offline.answered.load(); }));
    ASSERT_TRUE(offline.error);
    // A failed update leaves the status Unknown, and Unknown does not allow ads.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());

    Settings({{"consent", {{"geography", "no answer"}}}});
    Answer silent;
    Update(silent);
    // Expects the wait to run out, so this line takes the full 0.3 seconds whenever the test
    // passes.
    EXPECT_FALSE(WaitFor([&] { return silent.answered.load(); }, 0.3));
}

TEST_F(ConsentTest, ADebugGeographyInTheRequestWinsOverTheSettings) {
    Geography("other");
    sdk::ConsentRequestParameters request;
    // The settings say "other", which alone gives NotRequired, so a Required status can only come
    // from the request.
    request.debugSettings = sdk::ConsentDebugSettings{sdk::DebugGeography::EEA, {"hashed-id"}};
    Answer a;
    Update(a, request);
    ASSERT_TRUE(WaitFor([&] { return a.answered.load(); }));
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, TheFormKeepsTheChoiceUntilReset) {
    engine::Engine engine;
    Geography("EEA");
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "consent" : "do not consent");
        // Forgets the choice stored by the previous pass; otherwise the update would answer
        // Obtained and no form would be due.
        ConsentInformation::Reset();
        Answer a;
        Update(a);
        ASSERT_TRUE(WaitFor([&] { return a.answered.load(); }));
        ASSERT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);

        int dismissed = 0;
        ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<sdk::FormError> e) {
            EXPECT_FALSE(e);
            ++dismissed;
        });
        EXPECT_FALSE(ConsentForm::IsShowing());  // built on the main thread's next frame
        engine.RunFrame(1 / 60.0f);
        ASSERT_TRUE(ConsentForm::IsShowing());
        EXPECT_EQ(dismissed, 0);
        EXPECT_TRUE(ConsentForm::Choose(consent));
        // Choose calls the dismissal callback before it returns, while the form itself is only
        // checked to be gone after the next frame.
        EXPECT_EQ(dismissed, 1);
        engine.RunFrame(1 / 60.0f);
        EXPECT_FALSE(ConsentForm::IsShowing());
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(ConsentInformation::CanRequestAds());  // either answer allows ads
        EXPECT_EQ(ConsentInformation::StoredChoice(), consent);

        // Asked once: the next update finds the stored choice.
        ConsentInformation::ResetStateForTests();
        // The reset above dropped the state in memory but not the stored choice, so the status
        // becomes Obtained although the geography is still EEA.
        Answer again;
        Update(again);
        ASSERT_TRUE(WaitFor([&] { return again.answered.load(); }));
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    }
    ConsentInformation::Reset();
    EXPECT_FALSE(ConsentInformation::StoredChoice());
    // A file left behind would bring the choice back in the next run.
    EXPECT_FALSE(std::filesystem::exists(dir_ / ConsentInformation::kChoiceFile));
}

TEST_F(ConsentTest, TheFormIsModalAndNotShownWhenNotRequired) {
    engine::Engine engine;
    Geography("other");
    Answer a;
    Update(a);
    ASSERT_TRUE(WaitFor([&] { return a.answered.load(); }));
    int dismissed = 0;
    ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<sdk::FormError>) { ++dismissed; });
    engine.RunFrame(1 / 60.0f);
    EXPECT_FALSE(ConsentForm::IsShowing());
    // The callback comes exactly once even when no form was needed, so a caller that waits for it
    // can go on.
    EXPECT_EQ(dismissed, 1);
    // With no form open there is nothing to answer, and Choose says so by returning false.
    EXPECT_FALSE(ConsentForm::Choose(true));
    // Privacy options exist only where consent is asked.
    std::optional<sdk::FormError> optionsError;
    ConsentForm::ShowPrivacyOptionsForm([&](std::optional<sdk::FormError> e) { optionsError = e; });
    engine.RunFrame(1 / 60.0f);
    EXPECT_TRUE(optionsError);
}

} // namespace
