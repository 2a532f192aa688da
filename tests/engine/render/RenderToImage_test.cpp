// A camera drawn alone into a picture of its own size (thumbnails): its layers only, its
// clear colour with alpha, the picture's aspect; the frame on screen is left alone.
#include "RenderTestSupport.h"

using namespace engine;
using render_test::MeanColor;
using render_test::PixelAt;

namespace {

class RenderToImageTest : public render_test::GlTest {};

uint8_t AlphaAt(const PixelImage& img, int x, int yFromBottom) {
    return img.rgba[(static_cast<size_t>(img.height - 1 - yFromBottom) * img.width + x) * 4 + 3];
}

TEST_F(RenderToImageTest, OnlyTheCamerasLayersOnItsClearColourAtThePicturesSize) {
    constexpr int kStudio = 9;
    Camera* screen = MakeCamera();
    screen->clearFlags = CameraClearFlags::SolidColor;
    screen->backgroundColor = Color::black;
    screen->cullingMask = ~(1u << kStudio);
    MaterialPtr red = Material::Create("red", Color::red, ShaderKind::Unlit);
    MaterialPtr white = Material::Create("white", Color::white, ShaderKind::Unlit);
    MakeBox(Vector3(0, 0, 10), white)->transform()->SetLocalScale(Vector3(3));  // the screen's
    MakeBox(Vector3(0, -100, 10), red, nullptr, kStudio);                        // the studio's
    PixelImage before = Frame();

    GameObject* eye = GameObject::Create("StudioCamera");
    eye->transform()->SetPosition(Vector3(0, -100, 5));
    auto* studio = eye->AddComponent<Camera>();
    studio->SetEnabled(false);  // drawn on demand only
    studio->fieldOfView = 30;
    studio->clearFlags = CameraClearFlags::SolidColor;
    studio->backgroundColor = Color(0, 0, 1, 0);
    studio->cullingMask = 1u << kStudio;
    std::optional<PixelImage> pic = RenderSystem::Get().RenderToImage(*studio, 96, 48);
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->width, 96);
    EXPECT_EQ(pic->height, 48);
    Color centre = MeanColor(*pic, 44, 20, 8, 8);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g + centre.b, 0.1f) << "only the studio's red box, not the white one";
    EXPECT_EQ(AlphaAt(*pic, 2, 2), 0) << "the clear colour keeps its alpha";
    EXPECT_GT(PixelAt(*pic, 2, 2).b, 0.9f);
    // The unit box at 5 m through a 30 degree view spans about the same pixels both ways:
    // the projection is the picture's own, not the window's.
    auto isRed = [](const Color& c) { return c.r > 0.5f && c.b < 0.5f; };
    int across = 0, up = 0;
    for (int x = 0; x < pic->width; ++x) across += isRed(PixelAt(*pic, x, 24));
    for (int y = 0; y < pic->height; ++y) up += isRed(PixelAt(*pic, 48, y));
    EXPECT_NEAR(across, up, 2);
    EXPECT_GT(up, 10);

    // The frame on screen is still the one drawn before.
    auto last = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->rgba, before.rgba);
    PixelImage after = Frame();
    EXPECT_GT(MeanColor(after, kWidth / 2 - 4, kHeight / 2 - 4, 8, 8).g, 0.9f) << "the screen's white box";
}

TEST(RenderToImageHeadless, WithoutARendererThereIsNoPicture) {
    Engine engine;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    EXPECT_FALSE(RenderSystem::Get().RenderToImage(*cam, 64, 32).has_value());
}

} // namespace
