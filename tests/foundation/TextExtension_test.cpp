/*
 * Checks the number count on a label: the text runs from a start to an end value, the label pops,
 * and the action is called last. A new count on the same label completes the old one first, and an
 * inactive label skips straight to the result.
 */
#include "foundation/app/TextExtension.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Text* MakeLabel() {
    GameObject* o = GameObject::CreateWith<RectTransform>("Label");
    return o->AddComponent<Text>();
}

TEST(TextExtension, CountsToTheEndThenPopsThenCallsTheAction) {
    Engine engine;
    Text* label = MakeLabel();
    int done = 0;
    // This overload takes the duration before the two values; the one with a format string takes
    // it after them.
    TextExtension::DONumber(label, 1.0f, 0, 250, [&] { ++done; });
    engine.RunSeconds(0.5f);
    int mid = std::stoi(label->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 250);
    // At 1.1 s the 1 s count is over.
    engine.RunSeconds(0.6f);
    EXPECT_EQ(label->text(), "250");
    EXPECT_EQ(done, 0);  // the pop is still running
    engine.RunSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f);
}

TEST(TextExtension, ASecondCountCompletesTheFirstWithItsChain) {
    Engine engine;
    Text* label = MakeLabel();
    int first = 0, second = 0;
    TextExtension::DONumber(label, 0, 100, 1.0f, "#0", [&] { ++first; });
    engine.RunSeconds(0.2f);
    TextExtension::DONumber(label, 100, 40, 1.0f, "#0", [&] { ++second; });
    // No frame has run since the second call, so the first action was called inside it, 0.2 s into
    // a 1 s count.
    EXPECT_EQ(first, 1);
    engine.RunSeconds(2.0f);
    EXPECT_EQ(label->text(), "40");
    EXPECT_EQ(second, 1);
}

TEST(TextExtension, InactiveLabelGetsTheEndValueAndTheActionAtOnce) {
    Engine engine;
    Text* label = MakeLabel();
    label->gameObject()->SetActive(false);
    int done = 0;
    TextExtension::DONumber(label, 0, 1234.5f, 1.0f, "#0", [&] { ++done; });
    EXPECT_EQ(label->text(), "1235");  // half away from zero
    EXPECT_EQ(done, 1);
    // A null label is ignored together with its action, so done stays at 1.
    TextExtension::DONumber(nullptr, 0, 1, 1, "#0", [&] { ++done; });
    EXPECT_EQ(done, 1);
}

} // namespace
