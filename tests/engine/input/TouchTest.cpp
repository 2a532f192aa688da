/*
 * Checks the touch list that Input builds from three sources: injected touches, the left mouse
 * button and SDL fingers. Each test feeds one or more frames and reads the phases, ids and
 * positions that result. A touch is listed from Began until one frame of Ended or Canceled, and
 * then disappears. Other tests cover the clashes between sources, such as shared ids, events SDL
 * copies from one device to the other, and loss of focus.
 */
#include "InputTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"

#include <vector>

namespace engine::test {
namespace {

using Touches = InputTest;

// Lists the phases in touch order, so a single comparison checks both how many touches there are
// and what state each is in.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
}

TEST_F(Touches, PhasesAcrossFrames) {
    InputInjector::BeginTouch(3, {10, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "Began only on the first frame";

    InputInjector::MoveTouch(3, {15, 18});
    InputInjector::MoveTouch(3, {25, 30});
    // Both moves land in this frame. The delta runs from the last frame's position to the final
    // one, (25,30) - (10,20) = (15,10), while the stop at (15,18) leaves no trace.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 30));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(15, 10)) << "the whole frame's motion";

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    InputInjector::EndTouch(3);
    Frame();
    // A lifted touch stays listed for one more frame at its last position, so game code can see
    // where it ended.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 30));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "Ended is seen once";
}

TEST_F(Touches, MovingInItsFirstFrameStillShowsBegan) {
    InputInjector::BeginTouch(1, {0, 0});
    InputInjector::MoveTouch(1, {4, 0});
    Frame();
    // Began wins over Moved when both happen in one frame, otherwise code waiting for Began would
    // miss the touch. The position is already the moved one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 0));
}

TEST_F(Touches, TapWithinOneFrameIsSeenBeganThenEnded) {
    InputInjector::BeginTouch(0, {5, 5});
    InputInjector::EndTouch(0);
    Frame();
    // A touch has one phase per frame, so the end is held back until the next frame instead of
    // replacing Began.
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    Frame();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(Touches, MouseIsTouchZeroWithBottomLeftOrigin) {
    Frame({MouseMove(100, 50)});
    // With a height of 600, y becomes 600 - 1 - 50 = 549; x is kept as it is.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 549, 0));
    EXPECT_EQ(Input::touchCount(), 0) << "a hovering mouse is no touch";

    Frame({MouseButton(true, 100, 50)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 549));

    Frame({MouseMove(110, 40)});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // SDL's y falls from 50 to 40, so the flipped y rises from 549 to 559 and the delta is +10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10)) << "up the screen is +y";

    Frame({MouseButton(false, 110, 40)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, RightButtonIsNoTouch) {
    Frame({MouseButton(true, 1, 1, SDL_BUTTON_RIGHT)});
    // SDL numbers the right button 3, while Input calls it 1. Only the left button also makes a
    // touch.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, FingersBesideTheMouseTakeTheNextFreeIds) {
    Frame({MouseButton(true, 0, 0), Finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f)});
    // The pressed mouse holds id 0, so SDL's finger 900 becomes id 1. Game code sees small ids and
    // never SDL's own number.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // 800 x 600 window: x across 0..799, y flipped over 0..599
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 0.5f * 799);
    // The finger is a quarter of the way down, so it is 0.75 of the way up: 0.75 * 599 = 449.25.
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 0.75f * 599);

    Frame({Finger(SDL_FINGERUP, 900, 0.5f, 0.25f), MouseButton(false, 0, 0)});
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Ended}));
    // Both touches ended in the frame before, so a new finger gets 0 again, the lowest free id.
    Frame({Finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "ids are reused once lifted";
}

TEST_F(Touches, EventsSdlSynthesisesFromTheOtherDeviceAreIgnored) {
    // SDL mirrors fingers as mouse events and the mouse as finger events; counting
    // both would double every tap.
    Frame({MouseMove(10, 10, SDL_TOUCH_MOUSEID), MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    // Each of the three events carries SDL's mark for a synthesised one. Even the plain move is
    // dropped, so mousePosition stays at its reset value.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
}

TEST_F(Touches, InjectedIdInUseIsRefusedAndLogged) {
    InputInjector::BeginTouch(2, {1, 1});
    Frame();
    LogCapture log;
    InputInjector::BeginTouch(2, {9, 9});
    InputInjector::MoveTouch(5, {9, 9});
    // Both injections are refused here: id 2 is still down, and id 5 never began. The first touch
    // keeps its position (1,1), and each refusal is logged once.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    EXPECT_EQ(log.Count("[Input] Touch 2 cannot begin"), 1u);
    EXPECT_EQ(log.Count("[Input] Touch 5 is not down"), 1u);
}

TEST_F(Touches, GetTouchOutOfRangeIsLoggedNotUndefined) {
    LogCapture log;
    Touch t = Input::GetTouch(0);
    // An index past the end gives a placeholder with id -1 and phase Canceled, so a caller that
    // ignores touchCount does not take it for an active touch.
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Contains("[Input] GetTouch(0) out of range"));
}

TEST_F(Touches, FocusLossCancelsTouchesAndReleasesKeysAndButtons) {
    InputInjector::BeginTouch(4, {1, 1});
    Frame({Key(SDL_SCANCODE_W, true), MouseButton(true, 5, 5)});
    // This extra frame moves both touches past Began, so the loss of focus can cancel them at
    // once. The last test shows the cancel being held back when Began is still due.
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);

    Frame({FocusLost()});
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled}));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // Losing focus counts as a release, so held keys and buttons give their up edge for one frame
    // even though no SDL release came.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    // The stale lift that follows after focus comes back must not end anything new.
    Frame({MouseButton(false, 5, 5)});
    // The button was already released by the loss of focus, so the late SDL release must not raise
    // a second up edge.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(Touches, FingerLiftedWhileUnfocusedCanTouchAgain) {
    // The lift of a finger canceled by focus loss may never reach us; SDL then
    // reuses its id for the next press.
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    Frame({FocusLost()});
    Frame();
    Frame({Finger(SDL_FINGERDOWN, 77, 0.2f, 0.2f)});
    // Finger 77 was never lifted as far as SDL's events tell. Its old entry must be forgotten with
    // the cancel, or this press would be taken for a finger already down.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(Touches, TouchBeganInTheFrameFocusIsLostStillShowsBeganFirst) {
    InputInjector::BeginTouch(1, {1, 1});
    InputInjector::LoseFocus();
    Frame();
    // Both calls apply in this frame, but Began is shown first and Canceled follows a frame later,
    // just as with a tap that ends at once.
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
    Frame();
    EXPECT_TRUE(Phases().empty());
}

} // namespace
} // namespace engine::test
