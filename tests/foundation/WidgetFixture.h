/*
 * Gives a widget test its own engine and canvas, and lets it step time by hand. SetUp fixes the
 * screen size before the canvas exists, then fills ui and root; Make falls back on root, so it
 * must not run earlier.
 */
#pragma once
// A headless 1920x1080 canvas with the UI manager on its root, for the shared widgets.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

struct WidgetFixture : ::testing::Test {
    engine::Engine engine;
    UIManager* ui = nullptr;
    engine::Transform* root = nullptr;

    void SetUp() override {
        engine::Canvas::SetScreenSizeOverride({1920, 1080});
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        go->AddComponent<engine::Canvas>();
        ui = go->AddComponent<UIManager>();
        root = go->transform();
        engine::Canvas::ForceUpdateCanvases();
    }
    // The override is static and would outlive this test's engine, so it is set back for the next
    // one.
    void TearDown() override { engine::Canvas::SetScreenSizeOverride({0, 0}); }

    engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::CreateWith<engine::RectTransform>(name, parent ? parent : root);
    }
    void Run(float seconds) { engine.RunSeconds(seconds, 60); }
};
