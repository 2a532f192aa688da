/*
 * Builds small widget trees under a canvas, plays touches, keys and typed text into them, and
 * reads back widget state and what the listeners heard. Points go through At, which takes offsets
 * from the canvas centre with y up, the same terms the rects are placed in. Injected input reaches
 * the widgets when Frame runs, so a press, a move and a release each get a frame of their own; Tap
 * needs none after it. Listeners capture the test's locals by reference and record calls in them.
 */
#include "UiFixture.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"

#include <string>
#include <vector>

using namespace engine;
using uitest::UiFixture;

using Ui = UiFixture;

TEST_F(Ui, RaycastHonoursSortingGroupsAndMasks) {
    Image* back = Img("back", canvas->transform(), {0, 0}, {800, 600});
    Image* front = Img("front", canvas->transform(), {0, 0}, {200, 200});  // later sibling: on top
    // Sorting orders 10 and -5 put these above and below the fixture's canvas, whatever the order
    // they were made in.
    Canvas* popups = MakeCanvas("Popups", 10);
    Canvas* screens = MakeCanvas("Screens", -5);
    Image* popup = Img("popup", popups->transform(), {100, 0}, {200, 200});
    Img("under", screens->transform(), {0, 0}, {1920, 1080});
    auto top = [](Vector2 p) {
        auto hits = EventSystem::RaycastAll(p);
        return hits.empty() ? std::string("none") : hits.front().gameObject->name();
    };
    // No frame runs in this test, so the canvases are brought up to date by hand before the first
    // raycast.
    Canvas::ForceUpdateCanvases();
    // Front spans x -100 to 100 and popup 0 to 200, so -50 lies on front alone of the two, and 50
    // lies on both.
    EXPECT_EQ("front", top(At({-50, 0})));
    EXPECT_EQ("popup", top(At({50, 0})));  // the higher canvas wins over a later sibling
    EXPECT_EQ("back", top(At({-300, 0})));
    // Back ends at x -400; only the 1920 wide image, reaching -960, is left here.
    EXPECT_EQ("under", top(At({-900, 0})));
    // Every image under the point is reported, not just the top one: popup, front, back and under.
    EXPECT_EQ(4u, EventSystem::RaycastAll(At({50, 0})).size());

    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    // With the group not blocking, the hit falls through to the next image down rather than being
    // swallowed.
    group->blocksRaycasts = false;
    EXPECT_EQ("front", top(At({50, 0})));
    group->blocksRaycasts = true;
    group->SetAlpha(0);  // invisible but still blocking, as the familiar toolkit does
    EXPECT_EQ("popup", top(At({50, 0})));
    // The image's own flag takes it out of raycasts even while its group blocks.
    popup->raycastTarget = false;
    EXPECT_EQ("front", top(At({50, 0})));

    // A mask hides hits outside it, on its children too.
    RectTransform* view = Rect("view", canvas->transform(), {0, 300}, {200, 100});
    view->gameObject()->AddComponent<Mask>();
    Img("viewBg", view, {0, 0}, {200, 100});
    // The row is centred on the view, so it spans y 100 to 500 while the mask shows 250 to 350. As
    // the later sibling it lies over viewBg.
    Img("row", view, {0, 0}, {200, 400});
    EXPECT_EQ("row", top(At({0, 320})));
    EXPECT_NE("row", top(At({0, 200})));  // the row reaches here, the mask does not

    // Turned edge-on about y a rect cannot be hit; half turned it is narrower.
    front->transform()->SetLocalEulerAngles({0, 90, 0});
    // The first hit is now the image behind, so an edge-on rect does not block what it used to
    // cover.
    EXPECT_EQ("back", top(At({-50, 0})));
    front->transform()->SetLocalEulerAngles({0, 60, 0});
    EXPECT_EQ("front", top(At({-40, 0})));
    EXPECT_EQ("back", top(At({-80, 0})));  // cos 60 halves its 100 units half-width
    EXPECT_TRUE(EventSystem::IsPointerOverUI(At({-80, 0})));
    (void)back;
}

// The groups above a widget are found once per hierarchy; their flags still count at once.
TEST_F(Ui, CanvasGroupsAboveGateInteractionAsTheyChange) {
    RectTransform* panel = Rect("panel", canvas->transform(), {0, 0}, {400, 300});
    RectTransform* row = Rect("row", panel, {0, 0}, {400, 100});
    Image* img = Img("button", row, {0, 0}, {200, 80});
    auto* b = img->gameObject()->AddComponent<Button>();
    Frame();
    // Asked once before any group exists, so the answer found here has to be dropped when the
    // outer group is added.
    EXPECT_TRUE(b->IsInteractable());
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    outer->interactable = true;
    EXPECT_TRUE(b->IsInteractable());
    auto* inner = row->gameObject()->AddComponent<CanvasGroup>();
    outer->interactable = false;
    // The new inner group allows interaction itself, but one refusing group anywhere up the chain
    // is enough.
    EXPECT_FALSE(b->IsInteractable());
    inner->ignoreParentGroups = true;  // the outer group no longer reaches the button
    EXPECT_TRUE(b->IsInteractable());
    // Ignoring parents cuts off only the groups above; the inner group's own flag still counts.
    inner->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    inner->SetEnabled(false);  // a disabled group neither gates nor stops the walk
    EXPECT_FALSE(b->IsInteractable());
    // The inner group still says not interactable, yet the button answers true: while disabled,
    // neither of its flags is read.
    outer->interactable = true;
    EXPECT_TRUE(b->IsInteractable());
    inner->SetEnabled(true);
    EXPECT_FALSE(b->IsInteractable());
    img->transform()->SetParent(canvas->transform());  // out from under both
    EXPECT_TRUE(b->IsInteractable());
    img->transform()->SetParent(row);
    EXPECT_FALSE(b->IsInteractable());
    // The frame after this lets the destroy take effect before the groups are asked again. The
    // outer group allows interaction at this point, so only the inner one was holding the button
    // back.
    Destroy(inner);
    Frame();
    EXPECT_TRUE(b->IsInteractable());
    outer->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    // A copy under another parent asks its own groups.
    GameObject* copy = Instantiate(b->gameObject(), canvas->transform());
    // The outer group is off, but the copy hangs from the canvas. It must not carry over the
    // groups found for the original.
    EXPECT_TRUE(copy->GetComponent<Button>()->IsInteractable());
}

// Covers the two listener lists of a click event: persistent ones, which survive
// RemoveAllListeners and copying, and runtime ones, which do neither.
TEST_F(Ui, ButtonListenersPersistentAndRuntime) {
    Image* img = Img("button", canvas->transform(), {0, 0}, {200, 80});
    auto* b = img->gameObject()->AddComponent<Button>();
    std::vector<std::string> calls;
    b->onClick.AddPersistentListener([&] { calls.push_back("scene"); });
    b->onClick.AddListener([&] { calls.push_back("code"); });
    b->onClick.RemoveAllListeners();  // code's list only
    // Declared ahead of the listener so that the lambda can refer to it; the token is assigned
    // before any click can run the lambda.
    ListenerToken self = 0;
    // Changes the list from inside a call on it: the listener removes itself and adds another. The
    // click in progress must finish undisturbed, and the next one must see the new list.
    self = b->onClick.AddListener([&] {
        calls.push_back("once");
        b->onClick.RemoveListener(self);
        b->onClick.AddListener([&] { calls.push_back("added"); });  // from the next click on
    });
    Time::SetTimeScale(0);  // clicks work on a paused game
    Tap(At({0, 0}));
    // Persistent listeners run before runtime ones, and the listener added during this click is
    // not called by it.
    EXPECT_EQ((std::vector<std::string>{"scene", "once"}), calls);
    calls.clear();
    Tap(At({0, 0}));
    EXPECT_EQ((std::vector<std::string>{"scene", "added"}), calls);
    EXPECT_EQ(1u, b->onClick.persistentListenerCount());

    // A copy keeps the scene's bindings only.
    GameObject* copy = Instantiate(b->gameObject(), canvas->transform());
    EXPECT_EQ(1u, copy->GetComponent<Button>()->onClick.persistentListenerCount());
    EXPECT_EQ(0u, copy->GetComponent<Button>()->onClick.listenerCount());
    Destroy(copy);
    Frame();

    calls.clear();
    // Interaction is refused in two ways in turn, by the button's own flag and then by a group;
    // neither tap may reach a listener.
    b->SetInteractable(false);
    Tap(At({0, 0}));
    b->SetInteractable(true);
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(At({0, 0}));
    EXPECT_TRUE(calls.empty());
    group->interactable = true;

    // Down on the button, up elsewhere: no click.
    InputInjector::BeginTouch(1, At({0, 0}));
    Frame();
    InputInjector::MoveTouch(1, At({500, 300}));
    Frame();
    InputInjector::EndTouch(1);
    Frame();
    EXPECT_TRUE(calls.empty());
    // Near the corner but inside the half extents of 100 by 40. Both listeners answer, so the
    // abandoned press left nothing behind.
    Tap(At({90, 30}));
    EXPECT_EQ(2u, calls.size());
}

// Each press must be matched by exactly one release, whether the touch is lifted, cancelled, lost
// with the focus or cut short by deactivation.
TEST_F(Ui, HoldButtonReleasesOnceWhereverThePressEnds) {
    auto* hold = Img("gas", canvas->transform(), {0, 0}, {200, 200})->gameObject()->AddComponent<HoldButton>();
    int press = 0, release = 0;
    hold->onPress.AddListener([&] { ++press; });
    hold->onRelease.AddListener([&] { ++release; });
    // Puts finger 2 down on the button and runs the frame that delivers the press. Each use adds
    // one to the press count.
    auto hold2 = [&] {
        InputInjector::BeginTouch(2, At({0, 0}));
        Frame();
    };

    hold2();
    InputInjector::MoveTouch(2, At({700, 0}));  // slides off
    Frame();
    // Leaving the rect does not release; the hold lasts until the touch itself ends.
    EXPECT_TRUE(hold->isHeld());
    InputInjector::EndTouch(2);
    Frame();
    EXPECT_EQ(1, press);
    EXPECT_EQ(1, release);

    hold2();
    InputInjector::LoseFocus();
    Frame();
    EXPECT_EQ(2, release);

    hold2();
    InputInjector::CancelTouch(2);
    Frame();
    EXPECT_EQ(3, release);

    hold2();
    // The release comes from the deactivation itself, so it is checked without a frame. The finger
    // is still down, and its later end must not count again.
    hold->gameObject()->SetActive(false);
    EXPECT_EQ(4, release);
    InputInjector::EndTouch(2);
    Frame();
    EXPECT_EQ(4, release);  // not twice
    EXPECT_EQ(4, press);

    // A second finger on a held button neither presses nor releases it.
    hold->gameObject()->SetActive(true);
    hold2();
    InputInjector::BeginTouch(7, At({10, 10}));
    Frame();
    InputInjector::EndTouch(7);
    Frame();
    EXPECT_EQ(5, press);
    EXPECT_EQ(4, release);
    // The pointer is asked for by touch id: finger 2 is still over the widget after finger 7 has
    // come and gone.
    EXPECT_TRUE(events->IsPointerOverGameObject(2));
    // Only the finger that made the press ends it, which brings the releases level with the five
    // presses.
    InputInjector::EndTouch(2);
    Frame();
    EXPECT_EQ(5, release);
}

// Lengths, limits, the caret and deletion all go by code points, not bytes, so the strings mix
// characters of one to four bytes.
TEST_F(Ui, InputFieldCountsCodePointsAndFilters) {
    RectTransform* box = Rect("field", canvas->transform(), {0, 0}, {400, 60});
    box->gameObject()->AddComponent<Image>();
    auto* field = box->gameObject()->AddComponent<InputField>();
    Text* label = Rect("text", box, {0, 0}, {380, 50})->gameObject()->AddComponent<Text>();
    field->textComponent = label;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    // Text typed without focus is dropped silently; the list of changes checked further down has
    // no entry for it.
    EventSystem::ProcessTextInput("ignored");  // not focused yet
    Tap(At({0, 0}));
    ASSERT_TRUE(field->isFocused());
    EventSystem::ProcessTextInput("añ€");
    EventSystem::ProcessTextInput("😀xyz");  // only two more fit
    // The first chunk takes 3 of the 5 places, the emoji and x fill the rest, and yz is cut. That
    // is 5 code points in 11 bytes.
    EXPECT_EQ("añ€😀x", field->text());
    EXPECT_EQ(5u, utf8::Length(field->text()));
    EXPECT_EQ(5, field->caretPosition());
    EXPECT_EQ("añ€😀x", label->text());

    InputInjector::PressKey(KeyCode::Backspace);
    Frame();
    // Released between the two presses so that the second counts as a new key press.
    InputInjector::ReleaseKey(KeyCode::Backspace);
    InputInjector::PressKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ("añ€", field->text());  // whole code points go
    InputInjector::ReleaseKey(KeyCode::Backspace);
    InputInjector::PressKey(KeyCode::Return);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ((std::vector<std::string>{"añ€"}), ends);
    // One notice per change, not per character: the emoji and x arrive together as a single entry,
    // and each Backspace adds its own.
    EXPECT_EQ((std::vector<std::string>{"añ€", "añ€😀x", "añ€😀", "añ€"}), changes);
    InputInjector::ReleaseKey(KeyCode::Return);

    // Text set by code is held to the same rules; masked types show stars.
    field->SetText("ééééééé");
    EXPECT_EQ("ééééé", field->text());
    field->contentType = InputField::ContentType::Pin;
    field->SetText("12a34b56");
    // Filtering comes before the limit: the digits are 123456, cut to five. Cutting first would
    // leave 12a34 and so only 1234.
    EXPECT_EQ("12345", field->text());
    EXPECT_EQ("*****", label->text());
    field->contentType = InputField::ContentType::IntegerNumber;
    // A limit of 0 means no limit, not an empty field.
    field->characterLimit = 0;
    field->SetText("-12-3x");
    // A minus sign is kept only at the front; the second one and the x are dropped.
    EXPECT_EQ("-123", field->text());

    // Escape gives back the text the edit started with; clicking elsewhere ends it.
    Tap(At({0, 0}));
    EventSystem::ProcessTextInput("9");
    InputInjector::PressKey(KeyCode::Escape);
    Frame();
    EXPECT_EQ("-123", field->text());
    InputInjector::ReleaseKey(KeyCode::Escape);
    Tap(At({0, 0}));
    EXPECT_TRUE(field->isFocused());
    // Nothing lies under this point, and a tap on empty space still takes the focus away.
    Tap(At({-800, -400}));
    EXPECT_FALSE(field->isFocused());
}

// Covers how a value is rounded, clamped and announced, and the two ways of showing it: by the
// fill's anchors or by a filled image.
TEST_F(Ui, SliderValuesAndFill) {
    RectTransform* bar = Rect("slider", canvas->transform(), {0, 0}, {400, 40});
    auto* s = bar->gameObject()->AddComponent<Slider>();
    RectTransform* area = Rect("area", bar, {0, 0}, {0, 0});
    area->Stretch();
    RectTransform* fill = Rect("fill", area, {0, 0}, {0, 0});
    Image* fillImg = fill->gameObject()->AddComponent<Image>();
    s->fillRect = fill;
    fill->SetSizeDelta({0, 0});
    // The bar has no graphic of its own; this child gives touches something to hit across the full
    // 400 units, and they reach the slider above it.
    Img("hit", bar, {0, 0}, {400, 40});
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    EXPECT_EQ(3.0f, s->value());
    // The fill's right anchor follows the value's share of the range: 3 out of 10.
    EXPECT_FLOAT_EQ(0.3f, fill->anchorMax().x);
    s->SetValueWithoutNotify(7);
    s->SetValue(7);  // no change, no notice
    // Only the change to 3 was heard: setting the limits made no notice, nor did the silent set to
    // 7 or the repeat of it.
    EXPECT_EQ((std::vector<float>{3}), heard);
    s->SetValue(99);
    EXPECT_EQ(10.0f, s->value());

    // For a filled image the slider drives the fill amount instead, here 5 / 10.
    fillImg->type = ImageType::Filled;
    fillImg->fillMethod = FillMethod::Horizontal;
    s->SetValue(5);
    EXPECT_FLOAT_EQ(0.5f, fillImg->fillAmount());

    // Pressing and dragging set the value from where the pointer is.
    InputInjector::BeginTouch(4, At({-90, 0}));
    Frame();
    EXPECT_EQ(3.0f, s->value());  // 0.275 of the way: 2.75, rounded
    // The right edge is the full 400 / 400, which gives the maximum.
    InputInjector::MoveTouch(4, At({200, 0}));
    Frame();
    EXPECT_EQ(10.0f, s->value());
    InputInjector::EndTouch(4);
    Frame();
}

TEST_F(Ui, ToggleGroupKeepsOneOn) {
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        // Centres at x -300, 0 and 300 with a width of 100, so a tap at the canvas centre reaches
        // the middle toggle alone.
        auto* tg = Img("t", canvas->transform(), {-300.0f + 300 * i, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
        // The first toggle is on before it joins, so the group starts with exactly one on.
        tg->SetIsOnWithoutNotify(i == 0);
        tg->SetGroup(group);
        t.push_back(tg);
    }
    int changes = 0;
    t[1]->onValueChanged.AddListener([&](bool) { ++changes; });
    Tap(At({0, 0}));
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    Tap(At({0, 0}));  // the one on cannot be clicked off
    EXPECT_TRUE(t[1]->isOn());
    // The refused second tap raises no notice either; the one change is the first tap.
    EXPECT_EQ(1, changes);
    // Read at the time of the tap, so it can be switched on with the toggles already in the group.
    group->allowSwitchOff = true;
    Tap(At({0, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Ui, ScrollViewClampsAndScrollsIntoView) {
    RectTransform* viewRt = Rect("scroll", canvas->transform(), {0, 0}, {300, 400});
    viewRt->gameObject()->AddComponent<Image>();
    viewRt->gameObject()->AddComponent<Mask>();
    auto* sr = viewRt->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("content", viewRt, {0, 0}, {300, 1000});
    // Anchored and pivoted at the view's top edge, the content's y is the distance scrolled: 0 at
    // the top and 1000 - 400 = 600 at the bottom.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    RectTransform* item = Rect("item", content, {0, 0}, {300, 100});
    // The item is 100 high and centred 750 below the content's top, so it covers 700 to 800.
    item->SetAnchors({0.5f, 1}, {0.5f, 1});
    item->SetAnchoredPosition({0, -750});
    sr->content = content;
    sr->horizontal = false;
    sr->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where a drag leaves it, so the positions below are exact.
    sr->inertia = false;
    Frame();
    EXPECT_FLOAT_EQ(1.0f, sr->verticalNormalizedPosition());  // at the top

    // Dragging up far past the end stops at the bottom edge.
    InputInjector::BeginTouch(1, At({0, -150}));
    Frame();
    // The finger travels 1650 units in steps of 150, far more than the 600 there are to scroll.
    for (int y = -150; y <= 1500; y += 150) {
        InputInjector::MoveTouch(1, At({0, float(y)}));
        Frame();
    }
    EXPECT_NEAR(600, content->anchoredPosition().y, 0.01f);
    EXPECT_NEAR(0.0f, sr->verticalNormalizedPosition(), 1e-4f);
    InputInjector::EndTouch(1);
    Frame();

    sr->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(0, content->anchoredPosition().y, 0.01f);
    // Moves only as far as it must: 800 - 400 = 400 brings the item's lower edge into view.
    sr->ScrollIntoView(item);
    // The item's bottom (800 down the content) sits on the view's bottom edge.
    EXPECT_NEAR(400, content->anchoredPosition().y, 0.01f);
    sr->ScrollIntoView(item);  // already shown: stays
    EXPECT_NEAR(400, content->anchoredPosition().y, 0.01f);

    // Elastic content pulled past the top springs back after the drag.
    sr->movementType = ScrollRect::MovementType::Elastic;
    sr->SetVerticalNormalizedPosition(1);
    InputInjector::BeginTouch(1, At({0, 0}));
    Frame();
    InputInjector::MoveTouch(1, At({0, -120}));
    Frame();
    InputInjector::MoveTouch(1, At({0, -300}));
    Frame();
    // The finger pulls 300 down, and the content follows past the top by only part of that.
    EXPECT_LT(content->anchoredPosition().y, -10);
    EXPECT_GT(content->anchoredPosition().y, -300);  // rubber band resists
    InputInjector::EndTouch(1);
    // The spring needs frames to run: 1.5 seconds at 60 a second is enough to settle within half a
    // unit.
    engine.RunSeconds(1.5f, 60);
    EXPECT_NEAR(0, content->anchoredPosition().y, 0.5f);
}

TEST_F(Ui, AnimatorPlaysNamedStatesAndRestartsOnEnable) {
    GameObject* go = GameObject::Create("timer");
    // Kept inactive while the states are added, so that activation finds them all and enters the
    // first one.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animator>();
    std::vector<float> warningTimes;
    anim->AddState("Default");
    // The state lasts 0.5 seconds and loops; the callback is handed the time within the state.
    anim->AddState("Warning", [&](Animator&, float t) { warningTimes.push_back(t); }, 0.5f, true);
    // Unscaled time keeps the state advancing after the time scale is set to 0 below.
    anim->updateMode = Animator::UpdateMode::Unscaled;
    go->SetActive(true);
    EXPECT_EQ("Default", anim->currentStateName());
    EXPECT_TRUE(anim->Play("Warning"));
    Time::SetTimeScale(0);
    engine.RunSeconds(0.6f, 60);
    EXPECT_TRUE(anim->IsInState("Warning"));
    ASSERT_FALSE(warningTimes.empty());
    EXPECT_LT(warningTimes.back(), 0.5f);  // looped
    // 0.6 seconds of a 0.5 second state is about 1.2 in normalized time. That count goes on over
    // loops, while the time given to the callback wraps.
    EXPECT_GT(anim->normalizedTime(), 1.0f);
    // An unknown name is refused and leaves the current state playing.
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(anim->IsInState("Warning"));
    go->SetActive(false);
    go->SetActive(true);
    // Enabling starts over from the first state instead of resuming Warning.
    EXPECT_EQ("Default", anim->currentStateName());
}
