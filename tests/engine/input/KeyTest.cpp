/*
 * Checks how key presses turn into the held, down and up answers of Input, frame by frame. Presses
 * come in by two routes, SDL events handed to Frame and calls to InputInjector, and both must give
 * the same sequence. Each test runs a frame and then compares all three answers, since the edges
 * last for that frame alone. The last two tests cover the table from scancodes to key codes and
 * what happens to a key outside it.
 */
#include "InputTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"

namespace engine::test {
namespace {

using Keys = InputTest;

struct KeyFrame {
    bool held, down, up;
};

// Uses EXPECT rather than ASSERT, so one wrong answer does not hide the other two; the frame
// number tells repeated calls apart in the output.
void ExpectKey(KeyCode key, KeyFrame want, int frame) {
    EXPECT_EQ(Input::GetKey(key), want.held) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyDown(key), want.down) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyUp(key), want.up) << "frame " << frame;
}

TEST_F(Keys, DownAndUpShowForExactlyOneFrameFromSdlEvents) {
    // press, hold (with an auto-repeat that must not re-press), release, idle
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    ExpectKey(KeyCode::Space, {true, true, false}, 0);
    Frame({Key(SDL_SCANCODE_SPACE, true, /*repeat*/ true)});
    ExpectKey(KeyCode::Space, {true, false, false}, 1);
    Frame();
    ExpectKey(KeyCode::Space, {true, false, false}, 2);
    Frame({Key(SDL_SCANCODE_SPACE, false)});
    ExpectKey(KeyCode::Space, {false, false, true}, 3);
    Frame();
    ExpectKey(KeyCode::Space, {false, false, false}, 4);
}

TEST_F(Keys, PressAndReleaseWithinOneFrameShowBothEdges) {
    Frame({Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, false)});
    // The key ends the frame released, so held is false, yet both edges are reported. Code that
    // polls only GetKey would miss such a quick tap.
    ExpectKey(KeyCode::P, {false, true, true}, 0);
    Frame();
    ExpectKey(KeyCode::P, {false, false, false}, 1);
}

TEST_F(Keys, InjectedPressFollowsTheFrameProtocol) {
    InputInjector::PressKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "applied only when the next frame starts";
    // The injected press waits for this frame, then acts like an SDL one: down in frame 0, only
    // held in frame 1.
    Frame();
    ExpectKey(KeyCode::Escape, {true, true, false}, 0);
    Frame();
    ExpectKey(KeyCode::Escape, {true, false, false}, 1);
    // The release waits in the same way, so the up edge shows in frame 2 and is gone in frame 3.
    InputInjector::ReleaseKey(KeyCode::Escape);
    Frame();
    ExpectKey(KeyCode::Escape, {false, false, true}, 2);
    Frame();
    ExpectKey(KeyCode::Escape, {false, false, false}, 3);
}

TEST_F(Keys, ScancodesMapToTheirKeys) {
    struct Case {
        SDL_Scancode sc;
        KeyCode key;
    };
    // The digit row is ordered 1..9, 0 by SDL; the ends of each range are the likely slips.
    const Case cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_1, KeyCode::Alpha1},      {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},    {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_TAB, KeyCode::Tab},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_F13, KeyCode::None},      {SDL_SCANCODE_KP_5, KeyCode::None},
    };
    // F13 and keypad 5 sit in the table with KeyCode::None, so a scancode without a key must give
    // None and not a neighbour of the mapped range.
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(ToString(KeyCode::Alpha0), "Alpha0");
    EXPECT_EQ(ToString(KeyCode::F12), "F12");
}

TEST_F(Keys, UnmappedScancodeChangesNothing) {
    Frame({Key(SDL_SCANCODE_KP_5, true)});
    // None must not behave as a key of its own: if the unmapped press were stored under it, these
    // two checks would fail.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
}

} // namespace
} // namespace engine::test
