// The first-run language and age popups and the rate popup on the virtual clock: their
// countdowns and delayed buttons, taps during the slide-in, what they store, the language
// switch reaching labels shown and hidden, and the rate bonus paid once whatever the
// review service answers.
#include "screens/PupAge.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/UIDailyRewardListView.h"
#include "sdk/review/ReviewService.h"
#include "tests/screens/PopupFixture.h"

using namespace engine;

namespace {

// Gives nullptr both when the path finds no child and when the child has no Text. The tests here
// dereference the result directly, so a path has to name a label that exists in the popup.
Text* Label(popupBase* popup, std::string_view path) {
    Transform* t = popup->transform()->Find(path);
    return t ? t->GetComponent<Text>() : nullptr;
}

class FirstRun : public popupfixture::PopupTest {
protected:
    pupSelectLanguage* lang() { return ui->pupSelectLanguage.get(); }
    PupAge* age() { return ui->pupSelectAge.get(); }
};

TEST_F(FirstRun, LanguageCountdownClosesWithNothingStored) {
    bool closed = false;
    ui->ShowLanguePopup([&] { closed = true; });
    Run(0.1f);
    // The popup is 0.1 s into its slide-in of about 0.4 s. The two checks after the next Run show
    // that this tap left neither a choice nor a changed index behind.
    lang()->OnSelectLanguage(2);  // still sliding in: not taken
    Run(0.5f);
    EXPECT_FALSE(lang()->choose);
    EXPECT_EQ(lang()->currentLanguage, 0);
    // At 0.6 s about 14.4 s are left of the 15, and the text shows whole seconds rounded down.
    EXPECT_EQ(lang()->txtAutoClose->text(), "Auto close after 14s and show in next time.");
    Run(14.2f);  // 14.8 s since it opened
    EXPECT_TRUE(lang()->isShow);
    // Brings the total to 15.2 s, so the close must fall between 14.8 and 15.2 s after opening.
    // This countdown includes the slide-in, while the age popup's starts once the show is
    // complete.
    Run(0.4f);
    EXPECT_FALSE(lang()->isShow);
    // isShow drops before the close has fully run its course. The extra second leaves time for the
    // callback given to ShowLanguePopup.
    Run(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(hub_->_gameData.chooseLang);
    EXPECT_FALSE(lang()->saveBtn->activeSelf());
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "English");
}

TEST_F(FirstRun, SaveAppearsAfterTheDelayAndSwitchesEveryLabel) {
    // A label of a popup that is hidden while the language changes.
    UIDailyRewardListView* daily = ui->dailyRewardUI.get();
    // Pins the English text first, so the German one at the end of the test proves a change.
    ASSERT_EQ(Label(daily, "Title")->text(), "DAILY REWARD");

    ui->ShowLanguePopup(nullptr);
    Run(2);
    const auto& list = lang()->language.listLanguage;
    ASSERT_GE(list.size(), 3u);
    // The taps work by index, so this ties index 2 to the language expected below.
    ASSERT_EQ(list[2].name, "Deutsch");
    lang()->OnSelectLanguage(2);
    EXPECT_TRUE(lang()->choose);
    EXPECT_FALSE(lang()->txtAutoClose->gameObject()->activeSelf());
    // With the next Run this brackets the delay: the button is still hidden 4.9 s after the tap
    // and visible at 5.1 s.
    Run(4.9f);
    EXPECT_FALSE(lang()->saveBtn->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(lang()->saveBtn->activeSelf());
    Run(20);  // the countdown stopped at the tap
    EXPECT_TRUE(lang()->isShow);

    lang()->OnSaveLanguage();
    EXPECT_TRUE(hub_->_gameData.chooseLang);
    // Unlike the age answer, the language answer is in the saved record as soon as OnSaveLanguage
    // returns.
    EXPECT_TRUE(SavedRecord().chooseLang);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Deutsch");
    EXPECT_EQ(PlayerPrefs::GetString(sdk::Localization::kPreferenceKey), "Deutsch");
    EXPECT_EQ(Label(lang(), "Title")->text(), "WÄHLE DEINE SPRACHE");  // shown: at once
    // The daily popup was hidden during the switch, so its label is checked only after it has been
    // shown again.
    ui->ShowDailyLogin(hub_, nullptr);
    EXPECT_EQ(Label(daily, "Title")->text(), "TAGESBELOHNUNG");  // hidden: when shown again
}

TEST_F(FirstRun, ALanguageWithoutATableIsStoredAsAnsweredAndChangesNothing) {
    // The list is replaced by a single entry whose name has no translation table, so index 0 is
    // the one tapped and saved.
    lang()->language.listLanguage = {{1, "Klingon", ""}};
    ui->ShowLanguePopup(nullptr);
    Run(0.5f);
    lang()->OnSelectLanguage(0);
    lang()->OnSaveLanguage();
    // The question counts as answered even though the switch did not happen, while the current
    // language stays as it was.
    EXPECT_TRUE(hub_->_gameData.chooseLang);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "English");
}

TEST_F(FirstRun, AgeStepsOnePastEachEndAndDoneAppearsAfterTheDelay) {
    ui->ShowChooseAgePopup(nullptr);
    Run(0.1f);
    age()->SetAge(-1);  // still sliding in: not taken
    Run(0.5f);
    EXPECT_EQ(age()->txtAge->text(), "18");
    EXPECT_EQ(age()->txtAutoClose->text(), "Auto close and show later in 14s");
    age()->SetAge(-1);
    Run(4.9f);
    EXPECT_FALSE(age()->btnDone->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(age()->btnDone->activeSelf());
    // With the tap above this makes six steps: 18 down to 12, one below the lowest exact age of
    // 13, shown as "<13".
    for (int i = 0; i < 5; ++i) age()->SetAge(-1);  // six taps down from 18
    EXPECT_EQ(age()->txtAge->text(), "<13");
    EXPECT_FALSE(age()->btnPre->interactable());
    EXPECT_TRUE(age()->btnNext->interactable());
    // Six steps up undo the six down, from 12 back to 18.
    for (int i = 0; i < 6; ++i) age()->SetAge(1);
    // 18 + 18 = 36, one past the highest exact age of 35, shown as ">35".
    for (int i = 0; i < 18; ++i) age()->SetAge(1);  // eighteen up from 18
    EXPECT_EQ(age()->txtAge->text(), ">35");
    EXPECT_FALSE(age()->btnNext->interactable());
    EXPECT_TRUE(age()->btnPre->interactable());
    age()->SetAge(1);  // a stray call past the end
    // Reads "35" only if the stray call left the value at 36. Had it gone on to 37, one step down
    // would still show ">35".
    age()->SetAge(-1);
    EXPECT_EQ(age()->txtAge->text(), "35");

    Run(30);  // the countdown stopped at the first tap
    EXPECT_TRUE(age()->isShow);
    age()->OnChooseAge();
    EXPECT_TRUE(hub_->_gameData.chooseAge);
    EXPECT_FALSE(SavedRecord().chooseAge);  // reaches the file with the next save
}

TEST_F(FirstRun, AgeCountdownClosesUntouchedAndRestartsOnEveryTapWhenForced) {
    struct Case {
        bool force;
        float tapAt;     // s after the show completed, 0 for none
        // The forced row taps at 10 s and gets a whole new 15 s, so it closes at 25 s. The
        // untouched row closes at 15 s.
        float closesAt;  // s after the show completed
    } cases[] = {{false, 0, 15}, {true, 10, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        age()->ForceAutoClose = c.force;
        ui->ShowChooseAgePopup(nullptr);
        // One frame more than the slide-in, so the times in the table count from a completed show.
        Run(0.4f + 1.0f / 60);  // the slide-in
        if (c.tapAt > 0) {
            Run(c.tapAt);
            age()->SetAge(1);
        }
        // Stops 0.3 s before the expected close, and the next Run ends 0.2 s after it. Both rows
        // wait 14.7 s here: 15 - 0 - 0.3 and 25 - 10 - 0.3.
        Run(c.closesAt - c.tapAt - 0.3f);
        EXPECT_TRUE(age()->isShow);
        Run(0.5f);
        EXPECT_FALSE(age()->isShow);
        EXPECT_FALSE(hub_->_gameData.chooseAge);
        // Lets the close finish before the next row opens the same popup.
        Run(1);
    }
}

class Rate : public popupfixture::PopupTest {
protected:
    // The review service and the launcher outlive a test. The service has to be idle before its
    // outcome is reset, and the launcher must go because it captures a local variable of the test
    // body by reference.
    void TearDown() override {
        sdk::ReviewService::Instance().WaitIdle();
        sdk::ReviewService::Instance().SetOutcome(sdk::ReviewService::Outcome::RequestFails);
        Url::SetLauncherForTests(nullptr);
        PopupTest::TearDown();
    }
    // Lets the review service's answers reach the main thread.
    void Settle() {
        // Handling one answer on the main thread can start a further step with its own answer, so
        // waiting and running frames are repeated.
        for (int i = 0; i < 3; ++i) {
            sdk::ReviewService::Instance().WaitIdle();
            Run(0.2f);
        }
    }
};

TEST_F(Rate, PaysTheBonusOnceAndOpensTheStoreOnlyWhenNoSheetShowed) {
    using O = sdk::ReviewService::Outcome;
    struct Case {
        O outcome;
        bool storeOpened;
        const char* log;
    } cases[] = {{O::RequestFails, true, "[pupRate] Handle error when loading review prompt"},
                 {O::LaunchFails, true, "LaunchReviewFlow: False, done: True, error: NoError"},
                 {O::Succeeds, false, "LaunchReviewFlow: True, done: True, error: NoError"}};
    std::vector<std::string> opened;
    // Stands in for the system's launcher: it records the last argument, which is the address, and
    // reports success without opening anything.
    Url::SetLauncherForTests([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        sdk::ReviewService::Instance().SetOutcome(c.outcome, 20);
        opened.clear();
        LogCapture log;
        // Gold and request count carry over from row to row, so each row compares against its own
        // starting values.
        const int gold = hub_->_gameData.goldCollected;
        const int requests = sdk::ReviewService::Instance().requestCount();
        ui->ShowRate(nullptr);
        Run(0.5f);
        Button* rate = ui->_pupRate->transform()->Find("Rate")->GetComponent<Button>();
        // Two presses before any answer and a third after the flow has settled must together give
        // one bonus of 5000 and one request.
        rate->Press();
        rate->Press();
        Settle();
        rate->Press();
        Settle();
        EXPECT_EQ(hub_->_gameData.goldCollected, gold + 5000);
        EXPECT_EQ(SavedRecord().goldCollected, gold + 5000);
        EXPECT_EQ(sdk::ReviewService::Instance().requestCount(), requests + 1);
        EXPECT_TRUE(log.Contains(c.log));
        if (c.storeOpened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.turbolane.game");
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_FALSE(ui->_pupRate->gameObject()->activeSelf());
    }
    // Ignore closes and pays nothing.
    const int gold = hub_->_gameData.goldCollected;
    ui->ShowRate(nullptr);
    Run(0.5f);
    ui->_pupRate->OnClickIgnore();
    // A direct call after the popup was dismissed must not pay either.
    ui->_pupRate->OnClickRate();
    Settle();
    EXPECT_EQ(hub_->_gameData.goldCollected, gold);
    EXPECT_FALSE(ui->_pupRate->gameObject()->activeSelf());
}

// The space becomes %20 and the ampersand %26, so the id stays one query value. The dot is left as
// it is.
TEST(StorePage, TheBundleIdIsEncoded) {
    EXPECT_EQ(pupRate::StorePageUrl("https://store.example", "com.a b&c"),
              "https://store.example/store/apps/details?id=com.a%20b%26c");
}

} // namespace
