/*
 * Gives each UI test a fresh engine and puts shared state back afterwards. Input, the screen size
 * override and the time scale are reached through static calls and outlive a single test, so the
 * constructor and destructor reset them. Tests build their tree with the helpers, then advance it
 * with Frame or Tap.
 */
#pragma once
// A headless engine with one overlay canvas (1920x1080, screen pixels = canvas units),
// an event system, and input driven through InputInjector.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

using namespace engine;

struct UiFixture : ::testing::Test {
    Engine engine;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    // Declared after engine, so it is destroyed before it.
    HookHandle inputHook;

    UiFixture() {
        Input::Reset();
        Canvas::SetScreenSizeOverride({1920, 1080});
        // Opens and closes the input frame in each engine frame. Unscaled time keeps input timing
        // running when a test sets the time scale to 0.
        inputHook = engine.AddHook(Phase::Input, [] {
            Input::BeginFrame();
            Input::EndEventProcessing(Time::unscaledDeltaTime());
        });
        canvas = MakeCanvas("Canvas", 0);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Runs before the members are destroyed, so the engine still exists here.
    ~UiFixture() override {
        Time::SetTimeScale(1);
        Canvas::SetScreenSizeOverride({0, 0});
        Input::Reset();
    }

    Canvas* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A rect of `size` at `pos` (anchored to the parent's centre).
    static RectTransform* Rect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = RectTransform::Of(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static Image* Img(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        return Rect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }
    // Screen point of a canvas-centre offset.
    static Vector2 At(Vector2 offset) { return Vector2(960, 540) + offset; }

    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Press and release each get a frame of their own, so the UI can see the finger down before it
    // lifts.
    void Tap(Vector2 screen, int finger = 3) {
        InputInjector::BeginTouch(finger, screen);
        Frame();
        InputInjector::EndTouch(finger);
        Frame();
    }
};

} // namespace uitest
