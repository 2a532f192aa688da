#pragma once
// Shared set-up for the render tests: a fresh engine and clean process-wide render
// state per test, and (for the GL tests) a hidden window whose frames can be read back.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace render_test {

using namespace engine;

inline void ResetRenderState() {
    RenderSettings::Reset();
    Shader::ResetGlobals();
    QualitySettings::Reset();
    Screenshot::SetFramesKept(true);
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() { ResetRenderState(); }
    ~RenderTest() override { ResetRenderState(); }

    Camera* MakeCamera(const Vector3& at = Vector3(0, 0, 0), const Vector3& lookAt = Vector3(0, 0, 10)) {
        GameObject* o = GameObject::Create("Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition(at);
        o->transform()->LookAt(lookAt);
        return o->AddComponent<Camera>();
    }
    MeshRenderer* MakeBox(const Vector3& at, const MaterialPtr& m, const MeshPtr& mesh = nullptr, int layer = 0) {
        GameObject* o = GameObject::Create("Box");
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh ? mesh : box_);
        r->SetSharedMaterial(m);
        return r;
    }

    Engine engine;
    MeshPtr box_ = PrimitiveMeshes::Box();
};

// GL tests: a hidden 320x240 window. Skipped when no display can be opened, unless
// TURBOLANE_REQUIRE_GL is set (CI), where that is a failure.
class GlTest : public RenderTest {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        s.resizable = false;
        window_ = std::make_unique<Window>();
        if (!window_->Open(s) || !window_->Attach(engine)) {
            window_.reset();
            if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
            GTEST_SKIP() << "no display with OpenGL 3.3 (set TURBOLANE_REQUIRE_GL=1 to make this a failure)";
        }
    }
    void TearDown() override { window_.reset(); }

    // Runs frames and reads back the last one.
    PixelImage Frame(int frames = 1) {
        engine.RunFrames(frames);
        auto img = Screenshot::CaptureLastFrame();
        EXPECT_TRUE(img.has_value());
        return img ? *img : PixelImage{};
    }

    std::unique_ptr<Window> window_;
};

// Pixel access with y from the bottom, like screen points.
inline Color PixelAt(const PixelImage& img, int x, int yFromBottom) {
    int y = img.height - 1 - yFromBottom;
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

// Mean colour of a block given by its bottom-left corner (screen convention).
inline Color MeanColor(const PixelImage& img, int x0, int y0, int w, int h) {
    Color sum(0, 0, 0, 0);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) sum = sum + PixelAt(img, x, y);
    return sum / static_cast<float>(w * h);
}

} // namespace render_test
