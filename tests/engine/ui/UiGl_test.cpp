// Under a display (Xvfb in CI): the UI drawn through the window's GL context shows an
// image, a filled bar and a line of text where they are laid out. Checked loosely, by
// colour over areas, not pixel by pixel.
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

class UiGl : public uitest::UiFixture {
protected:
    static constexpr int kW = 640, kH = 360;
    void SetUp() override {
        Canvas::SetScreenSizeOverride({0, 0});  // the window's size
        WindowSettings s;
        s.width = kW;
        s.height = kH;
        s.hidden = true;
        s.resizable = false;
        window_ = std::make_unique<Window>();
        if (!window_->Open(s) || !window_->Attach(engine)) {
            window_.reset();
            if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
            GTEST_SKIP() << "no display with OpenGL 3.3";
        }
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0, 0, 0, 1);
        canvas->gameObject()->AddComponent<CanvasScaler>();  // 1920x1080 reference
    }
    void TearDown() override { window_.reset(); }

    // Mean colour of a block of the frame, given in canvas units around the centre.
    static Color Mean(const PixelImage& img, Vector2 centre, Vector2 size) {
        float k = static_cast<float>(img.width) / 1920.0f;
        int x0 = static_cast<int>((960 + centre.x - size.x / 2) * k), x1 = static_cast<int>((960 + centre.x + size.x / 2) * k);
        int y0 = static_cast<int>((540 + centre.y - size.y / 2) * k), y1 = static_cast<int>((540 + centre.y + size.y / 2) * k);
        Color sum(0, 0, 0, 0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
                sum = sum + Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    }

    std::unique_ptr<Window> window_;
};

} // namespace

TEST_F(UiGl, ImageBarAndTextShowOnScreen) {
    // An image from a picture: a red-to-blue texture.
    auto tex = std::make_shared<Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, Color(x < 8 ? 1.0f : 0.0f, 0, x < 8 ? 0.0f : 1.0f, 1));
    Image* pic = Img("picture", canvas->transform(), {-500, 200}, {400, 300});
    pic->sprite = Sprite::Create(tex);
    // A bar filled to 60 % from the left, over a grey track.
    Img("track", canvas->transform(), {0, -250}, {1000, 80})->color = Color(0.3f, 0.3f, 0.3f, 1);
    Image* bar = Img("bar", canvas->transform(), {0, -250}, {1000, 80});
    bar->color = Color(0, 1, 0, 1);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);
    // A line of white text.
    Text* label = Rect("label", canvas->transform(), {300, 200}, {800, 200})->gameObject()->AddComponent<Text>();
    label->SetText("Turbolane UI");
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;

    engine.RunFrames(2);
    auto frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(kW, frame->width);
    if (const char* out = std::getenv("TURBOLANE_UI_SCREENSHOT")) Screenshot::WriteLastFrame(out);

    Color left = Mean(*frame, {-620, 200}, {120, 200}), right = Mean(*frame, {-380, 200}, {120, 200});
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.b, 0.8f);
    EXPECT_LT(right.r, 0.2f);

    Color filled = Mean(*frame, {-300, -250}, {300, 60}), empty = Mean(*frame, {400, -250}, {150, 60});
    EXPECT_GT(filled.g, 0.8f);
    EXPECT_LT(filled.r, 0.2f);
    EXPECT_NEAR(0.3f, empty.g, 0.08f);

    // Text: some bright pixels in its box, none of them coloured; the box is not filled.
    Color text = Mean(*frame, {300, 200}, {700, 120});
    EXPECT_GT(text.r, 0.1f);
    EXPECT_LT(text.r, 0.8f);
    EXPECT_NEAR(text.r, text.b, 0.05f);
    Color blank = Mean(*frame, {300, 400}, {600, 60});
    EXPECT_LT(blank.r + blank.g + blank.b, 0.05f);
}
