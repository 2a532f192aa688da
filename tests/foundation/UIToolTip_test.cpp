#include "foundation/ui/UIToolTip.h"

#include "WidgetFixture.h"
#include "engine/tween/TweenManager.h"
#include "foundation/ui/UIAnimBase.h"
#include "foundation/ui/UIButtonAds.h"
#include "foundation/ui/UIScaleAnimBase.h"

#include <cmath>

using namespace engine;

namespace {

// The repeat runs only while the tooltip is active, and the tooltip follows its condition.
TEST_F(WidgetFixture, ToolTipRepeatsItsPopInWhileActiveAndStopsOnDisable) {
    GameObject* go = Make("ToolTip");
    go->transform()->SetLocalPosition(Vector3(100, 50, 0));
    auto* anim = go->AddComponent<UIAnimBase>();
    auto* tip = go->AddComponent<UIToolTip>();
    GameObject* bubble = Make("Bubble", go->transform());
    bool condition = false;
    tip->toolTip = bubble;
    tip->activeEvent = ToolTipCondition("TestCondition", [&condition] { return condition; });
    tip->checkWhenEnable = true;
    Run(0.1f);  // start: the pop-in is taken and an id handed out
    ASSERT_EQ(tip->anim.get(), anim);
    EXPECT_GE(tip->toolTipId, 1);
    EXPECT_FALSE(TweenManager::IsTweening(tip->RepeatId()));  // the first activation came before the start

    go->SetActive(false);
    condition = true;
    go->SetActive(true);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(TweenManager::IsTweening(tip->RepeatId()));
    Run(0.6f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    Run(2.5f);  // the repeat at 3 s pops it in again
    EXPECT_LT(go->transform()->localScale().x, 0.9f);

    go->SetActive(false);
    EXPECT_FALSE(TweenManager::IsTweening(tip->RepeatId()));
    // Deactivation completed the pop-in: the element is back in place at full size.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(100, 50, 0));

    condition = false;
    tip->ShowToolTip();
    EXPECT_FALSE(bubble->activeSelf());
    tip->activeEvent = {};  // an unbound condition answers false
    condition = true;
    tip->ShowToolTip();
    EXPECT_FALSE(bubble->activeSelf());
}

// An overshooting ease overshoots the scale but never the position.
TEST_F(WidgetFixture, PopInOvershootsItsScaleButNotItsPlace) {
    GameObject* go = Make("Element");
    go->transform()->SetLocalPosition(Vector3(0, 0, 0));
    auto* anim = go->AddComponent<UIAnimBase>();
    anim->easeIn = Ease::OutBack;
    anim->offsetIn = Vector2(300, 0);
    anim->PreAnimIn();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(300, 0, 0));
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.0f);
    int done = 0;
    anim->AnimIn([&] { ++done; });
    float maxScale = 0, minX = 1e9f;
    for (int i = 0; i < 40; ++i) {
        engine.RunFrame(1.0f / 60);
        maxScale = std::max(maxScale, go->transform()->localScale().x);
        minX = std::min(minX, go->transform()->localPosition().x);
    }
    EXPECT_GT(maxScale, 1.02f);
    EXPECT_GE(minX, 0.0f);
    EXPECT_EQ(done, 1);

    auto* shrink = Make("Badge")->AddComponent<UIScaleAnimBase>();
    shrink->startPos = Vector2(0, 200);
    shrink->PreAnim();
    EXPECT_FLOAT_EQ(shrink->transform()->localScale().x, 10.0f);
    shrink->ExcuteAnim(nullptr);
    Run(0.1f);
    shrink->gameObject()->SetActive(false);  // completes at once
    EXPECT_FLOAT_EQ(shrink->transform()->localScale().x, 1.0f);
    EXPECT_EQ(shrink->rectTransform->anchoredPosition(), Vector2(0, 0));
}

TEST_F(WidgetFixture, AdButtonWigglesFromItsSecondActivationAndStopsWhenHidden) {
    GameObject* go = Make("AdButton");
    auto* wiggle = go->AddComponent<UIButtonAds>();
    Run(3);
    EXPECT_EQ(wiggle->RunningSequenceCount(), 0u);  // first activation came before the start
    EXPECT_EQ(go->transform()->localEulerAngles(), Vector3(0.0f));

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(wiggle->RunningSequenceCount(), 1u);
    // One 2 s cycle: still at 0.55 s, rocking between 0.6 and 0.8 s, pulsing from 1.6 s.
    Run(0.55f);
    EXPECT_EQ(go->transform()->localEulerAngles(), Vector3(0.0f));
    float maxTilt = 0;
    // Sampled off the frame grid: the punch swings 12 times in its 0.2 s.
    for (int i = 0; i < 25; ++i) {
        engine.RunFrame(1.0f / 97);
        float z = go->transform()->localEulerAngles().z;
        maxTilt = std::max(maxTilt, std::min(z, 360 - z));
    }
    EXPECT_GT(maxTilt, 1.0f);
    Run(0.8f - 25.0f / 97 + 0.25f);  // t = 1.6 s
    float maxPulse = 0;
    for (int i = 0; i < 24; ++i) {
        engine.RunFrame(1.0f / 60);
        maxPulse = std::max(maxPulse, std::abs(go->transform()->localScale().x - 1.0f));
    }
    EXPECT_GT(maxPulse, 0.02f);
    Run(0.3f);  // t = 2.3 s: the second cycle is waiting
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(wiggle->RunningSequenceCount(), 1u);

    go->SetActive(false);
    EXPECT_FALSE(wiggle->isActive);
    EXPECT_EQ(wiggle->RunningSequenceCount(), 0u);
}

} // namespace
