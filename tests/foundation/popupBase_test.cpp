/*
 * Drives a popup through Show and Hide and compares the order of its callbacks, its position and
 * its active state at chosen moments. Callbacks made by Note append to calls, and time moves only
 * through Run, so a tween can be sampled halfway. Active and Alpha read the current popup while rt
 * is kept separately, so a test that replaces popup must refresh rt as well.
 */
#include "foundation/ui/popupBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 100;

// A 1920x1080 canvas with the UI manager on its root and one 800x600 popup.
struct PopupFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> calls;
    UIManager* ui = nullptr;
    popupBase* popup = nullptr;
    RectTransform* rt = nullptr;

    void SetUp() override {
        Canvas::SetScreenSizeOverride({1920, 1080});
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        ui = root->AddComponent<UIManager>();
        popup = MakePopup<popupBase>("Popup");
        rt = RectTransform::Of(popup->transform());
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override { Canvas::SetScreenSizeOverride({0, 0}); }

    template <typename T>
    T* MakePopup(const std::string& name, bool fades = false) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, ui->transform());
        RectTransform::Of(go->transform())->SetSizeDelta({800, 600});
        auto* p = go->AddComponent<T>();
        if (fades) {
            p->animationIn = UIAnimType::FadeIn;
            p->animationOut = UIAnimType::FadeOut;
            p->positionStart = MoveDirection::ParentPosition;
        }
        // Starts inactive, so that a later Active() is the work of Show.
        go->SetActive(false);
        return p;
    }

    popupBase::Callback Note(std::string what) {
        // The text is captured by value because the callback runs after Note has returned.
        return [this, what] { calls.push_back(what); };
    }
    // The third callback belongs to the end of the following hide, not to the end of this entry.
    void ShowNoted(popupBase* p) { p->Show(Note("start"), Note("shown"), Note("continuation")); }
    void Run(float seconds) { engine.RunSeconds(seconds, 1 / kFrame); }
    // Without a canvas group the result lies outside 0 to 1, so a range check fails instead of
    // dereferencing null.
    float Alpha() { return popup->canvasGroup ? popup->canvasGroup->alpha() : -1; }
    bool Active() { return popup->gameObject()->activeSelf(); }
};

using Strings = std::vector<std::string>;

// Both styles, at time scale 0 (a paused race): each callback once, in order, and the
// popup off at the end.
TEST_F(PopupFixture, ShowAndHideInBothStylesRunEachCallbackOnce) {
    for (bool fades : {false, true}) {
        SCOPED_TRACE(fades ? "fade" : "slide");
        popup = MakePopup<popupBase>(fades ? "Fader" : "Slider", fades);
        rt = RectTransform::Of(popup->transform());
        calls.clear();
        // With scaled time stopped, the popup only moves if its tweens run on unscaled time.
        Time::SetTimeScale(0);

        ShowNoted(popup);
        EXPECT_TRUE(Active());
        EXPECT_TRUE(popup->isShow);
        // Half of the 0.4 s entry. A slide then has 840 * 0.125 = 105 units left to go.
        Run(0.2f);
        if (fades) {
            EXPECT_GT(Alpha(), 0.1f);
            EXPECT_LT(Alpha(), 0.99f);
            EXPECT_EQ(rt->anchoredPosition(), Vector2(0.0f));  // a fade appears in place
        } else {
            // Out-cubic at half time is 7/8 of the way up from -(540 + 300).
            EXPECT_NEAR(rt->anchoredPosition().y, -840.0f * 0.125f, 15.0f);
        }
        Run(0.25f);
        EXPECT_EQ(calls, (Strings{"start", "shown"}));
        EXPECT_EQ(rt->anchoredPosition(), Vector2(0.0f));
        if (fades) { EXPECT_FLOAT_EQ(Alpha(), 1.0f); }

        popup->Hide(Note("hidden"));
        EXPECT_FALSE(popup->isShow);
        Run(0.5f);
        EXPECT_TRUE(Active());  // still leaving
        if (!fades) { EXPECT_NEAR(rt->anchoredPosition().y, -840.0f * 0.125f, 15.0f); }  // in-cubic at half
        Run(0.55f);
        EXPECT_FALSE(Active());
        // The popup is 600 high, so at -840 its top edge is at -540, exactly the canvas's bottom
        // edge.
        if (!fades) { EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -840)); }
        EXPECT_EQ(calls, (Strings{"start", "shown", "continuation", "hidden"}));

        // The continuation belonged to that show: the next hide does not run it again.
        popup->Show();
        Run(0.5f);
        popup->Hide();
        Run(1.1f);
        // This second round passes no callbacks, so a fifth entry could only be left over from the
        // first.
        EXPECT_EQ(calls.size(), 4u);
        // The time scale is global and would otherwise stay at 0 for the tests that follow.
        Time::SetTimeScale(1);
    }
}

TEST_F(PopupFixture, ShowingDuringItsHideEndsShownAndRunsTheOldHideOnce) {
    for (bool fades : {false, true}) {
        SCOPED_TRACE(fades ? "fade" : "slide");
        popup = MakePopup<popupBase>(fades ? "Fader" : "Slider", fades);
        rt = RectTransform::Of(popup->transform());
        calls.clear();
        ShowNoted(popup);
        Run(0.5f);
        popup->Hide(Note("hidden"));
        Run(0.3f);

        popup->Show(Note("start2"), Note("shown2"));
        // No frame has run since Show, so the old hide must finish inside that call. The new start
        // callback is not due yet: it is first expected after the next Run.
        EXPECT_EQ(calls, (Strings{"start", "shown", "continuation", "hidden"}));  // the old hide is over
        // About 0.7 s of the old hide was left. If its tween survived, it would switch the popup
        // off within this run.
        Run(1.5f);  // longer than the old hide would have lasted
        EXPECT_TRUE(Active());
        EXPECT_TRUE(popup->isShow);
        EXPECT_EQ(rt->anchoredPosition(), Vector2(0.0f));
        if (fades) { EXPECT_FLOAT_EQ(Alpha(), 1.0f); }
        EXPECT_EQ(calls, (Strings{"start", "shown", "continuation", "hidden", "start2", "shown2"}));
    }
}

TEST_F(PopupFixture, PopupShownAgainFromItsOwnHideContinuationStaysShown) {
    int shows = 0;
    // Show is called here while the hide is still finishing. If the hide deactivated the popup
    // after this callback, the new show would be lost.
    std::function<void()> again = [&] {
        ++shows;
        popup->Show();
    };
    popup->Show(nullptr, nullptr, again);
    Run(0.5f);
    popup->Hide();
    // The exit takes 1 s, so the new entry is only about 0.1 s old here and needs the later run to
    // reach its place.
    Run(1.1f);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Active());
    EXPECT_TRUE(popup->isShow);
    Run(0.5f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0.0f));
}

TEST_F(PopupFixture, HideDuringTheEntryFinishesTheEntryFirst) {
    ShowNoted(popup);
    Run(0.1f);
    popup->Hide(Note("hidden"));
    // Checked before another frame runs: Hide itself completes the entry, so "shown" is never
    // skipped and still comes before the hide's callbacks.
    EXPECT_EQ(calls, (Strings{"start", "shown"}));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0.0f));  // jumped in, then slides out
    Run(1.1f);
    EXPECT_EQ(calls, (Strings{"start", "shown", "continuation", "hidden"}));
    EXPECT_FALSE(Active());
}

TEST_F(PopupFixture, DelayedEntryStartsAfterItsDelay) {
    popup->timeDelayIn = 0.3f;
    ShowNoted(popup);
    // Still inside the 0.3 s delay: not even the start callback has run, and the popup waits below
    // the screen. Delay and entry together end at 0.7 s, before the 0.8 s reached by the next run.
    Run(0.2f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -840));
    Run(0.6f);
    EXPECT_EQ(calls, (Strings{"start", "shown"}));
}

// A type of its own, so that a lookup by type can tell the two popups apart.
struct OtherPopup : popupBase {};

TEST_F(PopupFixture, PopupListHoldsEachShownPopupOnceInOrderOfFirstShow) {
    auto* other = MakePopup<OtherPopup>("Other");
    other->Show();
    popup->Show();
    other->Hide();
    other->Show();
    // The list is static, so a size of 2 also requires that no earlier test left a popup in it.
    ASSERT_EQ(UIManager::PopupList.size(), 2u);
    EXPECT_EQ(UIManager::PopupList[0].get(), other);
    EXPECT_EQ(UIManager::PopupList[1].get(), popup);
    EXPECT_EQ(UIManager::GetUI<OtherPopup>(), other);
    // OtherPopup is also a popupBase, so a lookup by the base type returns the first match in the
    // list, not the popup of exactly that type.
    EXPECT_EQ(UIManager::GetUI<popupBase>(), other);
}

} // namespace
