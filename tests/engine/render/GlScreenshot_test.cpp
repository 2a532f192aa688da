// Frames drawn by the real GL renderer (Mesa's llvmpipe under Xvfb in CI), read back
// and checked loosely: colours in regions, positions to a few pixels.
#include "engine/io/AtomicFile.h"
#include "engine/render/CurvedBend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"

#include "RenderTestSupport.h"

#include <filesystem>

using namespace engine;
using render_test::MeanColor;
using render_test::PixelAt;

namespace {

class GlScreenshotTest : public render_test::GlTest {
protected:
    // On a black, flat background any brightness in a tested region comes from what the test
    // itself put in the scene.
    Camera* BlackCamera() {
        Camera* cam = MakeCamera();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black;
        return cam;
    }
    // Unlit, so the colour on screen can be compared with the material's colour without any light
    // in the scene.
    static MaterialPtr Flat(const Color& c) { return Material::Create("flat", c, ShaderKind::Unlit); }

    // Mean colour of a small block around where `world` shows.
    static Color Around(const PixelImage& img, const Vector3& world, int half = 3) {
        // Projects through the main camera as it stands now, so the camera must not move between
        // drawing the image and this call. The default half of 3 averages a block of 6 by 6
        // pixels, which evens out small differences in rasterizing.
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return MeanColor(img, static_cast<int>(p.x) - half, static_cast<int>(p.y) - half, half * 2, half * 2);
    }

    // Centre of the pixels that match `pred`; count in n.
    template <typename Pred>
    static Vector2 Centroid(const PixelImage& img, Pred pred, int& n) {
        // Rows are counted through PixelAt, whose y runs the same way as that of
        // WorldToScreenPoint, so the result compares directly with a projected point.
        Vector2 sum(0.0f);
        n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (pred(PixelAt(img, x, y))) {
                    // Half a pixel is added to measure from pixel centres: a single match at (10,
                    // 4) gives (10.5, 4.5).
                    sum += Vector2(x + 0.5f, y + 0.5f);
                    ++n;
                }
        // With no match the result is (-1, -1) instead of a division by zero, so callers check n
        // before they trust the position.
        return n ? sum / static_cast<float>(n) : Vector2(-1.0f);
    }
};

TEST_F(GlScreenshotTest, RoadCarAndSkyShowTheirColoursWhereTheyStand) {
    RenderSettings::skybox = Material::CreateSky("sky", Color(0.1f, 0.3f, 0.9f), Color(0.6f, 0.7f, 0.9f), Color(0.2f, 0.2f, 0.2f));
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetEulerAngles(Vector3(50, 20, 0));
    sun->AddComponent<Light>();
    MakeCamera(Vector3(0, 2, -6), Vector3(0, 1, 10));
    // The box is 0.1 thick and centred at -0.05, so its top lies at y = 0, the height at which the
    // asphalt is sampled below. Its width of 12 reaches from x = -6 to 6, which takes in the
    // sample at -4.
    auto road = MakeBox(Vector3(0, -0.05f, 40), Material::Create("asphalt", Color(0.3f, 0.3f, 0.3f)));
    road->transform()->SetLocalScale(Vector3(12, 0.1f, 100));
    MakeBox(Vector3(0, 0.6f, 4), Material::Create("paint", Color(0.9f, 0.05f, 0.05f)))
        ->transform()->SetLocalScale(Vector3(1.8f, 1.2f, 4));
    PixelImage img = Frame();
    // Sampled near the top left corner, above the horizon and clear of the road and the car.
    Color sky = MeanColor(img, 10, kHeight - 30, 60, 20);
    Color asphalt = Around(img, Vector3(-4, 0, 8));
    // The car is 4 long and centred at z = 4, so z = 2 is the middle of the face turned to the
    // camera.
    Color car = Around(img, Vector3(0, 0.6f, 2));
    EXPECT_GT(sky.b, sky.r + 0.3f) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    // Lighting changes how bright the road is, so only its neutral tint is checked closely and its
    // brightness gets a wide band.
    EXPECT_NEAR(asphalt.r, asphalt.b, 0.05f);
    EXPECT_GT(asphalt.r, 0.1f);
    EXPECT_LT(asphalt.r, 0.5f);
    EXPECT_GT(car.r, 0.4f);
    EXPECT_LT(car.g, 0.15f);
}

TEST_F(GlScreenshotTest, TheVertexStageBendsFarGeometryAsTheCpuFormulaSays) {
    Camera* cam = BlackCamera();
    const Vector3 marker(0, 0, 120);
    MakeBox(marker, Flat(Color::magenta))->transform()->SetLocalScale(Vector3(4.0f));
    Shader::SetGlobalVector("_Curvature", Vector4(0.0015f, 0.0006f, 0, 0));
    Shader::SetGlobalFloat("_Distance", 20.0f);
    // The limits are loose enough for blended edge pixels, yet they leave out the black
    // background.
    auto isMarker = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b > 0.6f; };
    int n = 0;

    // The marker is first drawn with the bend off, which gives the position that the bent one is
    // measured against.
    Shader::SetGlobalInt("_UseCurved", -1);
    Vector2 straight = Centroid(Frame(), isMarker, n);
    // Too few pixels would make the centroid meaningless, and none at all would give (-1, -1).
    ASSERT_GT(n, 4);
    Vector3 expectStraight = cam->WorldToScreenPoint(marker);
    EXPECT_NEAR(straight.x, expectStraight.x, 1.5f);
    EXPECT_NEAR(straight.y, expectStraight.y, 1.5f);

    Shader::SetGlobalInt("_UseCurved", 1);
    Vector2 bent = Centroid(Frame(), isMarker, n);
    ASSERT_GT(n, 4);
    // The same bend worked out on the CPU, relative to the camera's z, and then projected. A
    // change to the formula in either the shader or CurvedBend::Apply alone makes the two
    // positions part.
    Vector3 expectBent = cam->WorldToScreenPoint(CurvedBend::Apply(marker, cam->transform()->position().z));
    EXPECT_NEAR(bent.x, expectBent.x, 2.0f);
    EXPECT_NEAR(bent.y, expectBent.y, 2.0f);
    // Without these two checks the test would also pass if neither the shader nor the CPU formula
    // moved the marker at all.
    EXPECT_GT(bent.x - straight.x, 20.0f);  // it really moved: right and up
    EXPECT_GT(bent.y - straight.y, 5.0f);
}

TEST_F(GlScreenshotTest, FogTurnsFarThingsToTheFogColourAndLeavesNearOnesAlone) {
    BlackCamera()->farClipPlane = 500;
    // Chosen to lie on both sides of the fog's range of 10 to 60 set below: the near box at z = 5
    // gets none of it and the far one at z = 100 gets all of it.
    const Vector3 nearAt(-1.2f, 0, 5), farAt(30, 0, 100);
    MakeBox(nearAt, Flat(Color::white));
    MakeBox(farAt, Flat(Color::white))->transform()->SetLocalScale(Vector3(20));
    PixelImage clear = Frame();
    Color farClear = Around(clear, farAt);
    // The far box must show white first. Green stays high with the fog on, so the fall in red from
    // above 0.9 to below 0.1 is what shows the fog at work.
    EXPECT_GT(farClear.g, 0.9f);
    EXPECT_GT(farClear.r, 0.9f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0, 1, 0);
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 60;
    PixelImage fogged = Frame();
    Color farFog = Around(fogged, farAt);
    Color nearFog = Around(fogged, nearAt);
    EXPECT_LT(farFog.r, 0.1f);
    EXPECT_GT(farFog.g, 0.9f);
    EXPECT_GT(nearFog.r, 0.9f);
}

TEST_F(GlScreenshotTest, PerLayerCullDistanceHidesFarObjectsOnThatLayer) {
    Camera* cam = BlackCamera();
    cam->layerCullDistances[7] = 50;
    // Both boxes are equally far from the camera, about 80 and so beyond the limit of 50, and
    // mirror each other. Only the layer can make one vanish and the other stay.
    const Vector3 left(-8, 0, 80), right(8, 0, 80);
    MakeBox(left, Flat(Color::white), nullptr, 7)->transform()->SetLocalScale(Vector3(6));
    MakeBox(right, Flat(Color::white), nullptr, 0)->transform()->SetLocalScale(Vector3(6));
    PixelImage img = Frame();
    EXPECT_LT(Around(img, left).r, 0.05f);   // layer 7: gone
    EXPECT_GT(Around(img, right).r, 0.9f);   // layer 0: drawn
}

TEST_F(GlScreenshotTest, MultisamplingCanBeSwitchedWhileRunning) {
    BlackCamera();
    // The turn of 30 degrees makes the box's edges cross pixel rows and columns at a slant, where
    // smoothing leaves blended pixels.
    MakeBox(Vector3(0, 0, 10), Flat(Color::white))->transform()->SetEulerAngles(Vector3(0, 0, 30));
    // Counts pixels whose red byte lies between 25 and 230. A white box on black has only 0 and
    // 255 without smoothing, so any such pixel comes from a blended edge. The step of 4 visits the
    // red byte of each pixel.
    auto softEdges = [](const PixelImage& img) {
        int n = 0;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            if (img.rgba[i] > 25 && img.rgba[i] < 230) ++n;
        return n;
    };
    EXPECT_EQ(softEdges(Frame()), 0);
    EXPECT_EQ(RenderSystem::Get().gl()->sampleCount(), 0);
    QualitySettings::SetAntiAliasing(2);
    // A frame is drawn before the sample count is read, so the count describes the target that
    // this picture was drawn into.
    PixelImage smooth = Frame();
    // At least 2 and not exactly 2, as GL may give a target more samples than were asked for.
    EXPECT_GE(RenderSystem::Get().gl()->sampleCount(), 2);
    EXPECT_GT(softEdges(smooth), 20);
    QualitySettings::SetAntiAliasing(0);
    // Back at 0 the hard edges must return, which shows that the switch works both ways in one
    // run.
    EXPECT_EQ(softEdges(Frame()), 0);
    EXPECT_EQ(RenderSystem::Get().gl()->sampleCount(), 0);
}

TEST_F(GlScreenshotTest, ALensFlareGlowsAtItsSourceByItsBrightness) {
    BlackCamera();
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform()->SetPosition(Vector3(3, 2, 40));
    auto* flare = lamp->AddComponent<LensFlare>();
    flare->brightness = 1.0f;
    // The lamp has no mesh, so the flare is all that can brighten these pixels.
    EXPECT_GT(Around(Frame(), lamp->transform()->position(), 2).r, 0.5f);
    flare->brightness = 0.0f;
    // The same object with brightness 0 leaves the black background, so the glow above came from
    // the brightness and not from the component merely being there.
    EXPECT_LT(Around(Frame(), lamp->transform()->position(), 2).r, 0.05f);
}

TEST_F(GlScreenshotTest, PointAndSpotLightsLightOnlyWhileEnabledAndWithinReach) {
    BlackCamera();
    // With no ambient light and no sun, a face that no lamp reaches stays black, so the dark
    // checks below can be strict.
    RenderSettings::ambientLight = Color::black;
    MaterialPtr grey = Material::Create("grey", Color(0.8f, 0.8f, 0.8f));
    const Vector3 lamp(-3, 0, 12), spotted(3, 0, 12);
    MakeBox(lamp, grey)->transform()->SetLocalScale(Vector3(2));
    MakeBox(spotted, grey)->transform()->SetLocalScale(Vector3(2));
    auto* point = GameObject::Create("lamp")->AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 6;
    point->intensity = 2;
    // The box's near face is at z = 11 and the light at 9.5, so it is 1.5 away, well within the
    // range of 6. The middle of the other box's face is about 6.2 away, just out of reach, so that
    // sample depends on the spot alone.
    point->transform()->SetPosition(lamp + Vector3(0, 0, -2.5f));
    auto* spot = GameObject::Create("headlight")->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 20;
    spot->intensity = 2;
    spot->spotAngle = 20;
    // Set 8 in front of the box's centre and left unrotated, the spot shines along +z straight at
    // the face, 7 away and within its range of 20.
    spot->transform()->SetPosition(spotted + Vector3(0, 0, -8));
    const Vector3 faceL = lamp + Vector3(0, 0, -1), faceR = spotted + Vector3(0, 0, -1);
    PixelImage on = Frame();
    EXPECT_GT(Around(on, faceL).r, 0.3f);
    EXPECT_GT(Around(on, faceR).r, 0.3f);
    // Switched off (a tunnel's exit) or turned away, the faces go dark.
    point->SetEnabled(false);
    // The spot stays enabled and in range, but now shines along x, so only its cone can keep the
    // face dark. The point light is switched off instead, which covers the other way for a light
    // to end.
    spot->transform()->SetEulerAngles(Vector3(0, 90, 0));
    PixelImage off = Frame();
    EXPECT_LT(Around(off, faceL).r, 0.05f);
    EXPECT_LT(Around(off, faceR).r, 0.05f);
}

TEST_F(GlScreenshotTest, LightsLimitedToTheDrawsTheyReachLeaveThePictureAsWithEveryLight) {
    BlackCamera();
    RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f);
    GameObject::Create("sun")->AddComponent<Light>()->intensity = 0.3f;
    // A row of boxes, each its own draw, each with a short lamp before it; a spot crosses
    // the row from the side, so some draws take two lights and some none.
    const Color paints[] = {Color::red, Color::green, Color::blue, Color::white, Color(1, 1, 0), Color(0, 1, 1)};
    for (int i = 0; i < 6; ++i) {
        const Vector3 at(-5.0f + 2.0f * i, 0, 14);
        // The boxes are 1.6 wide and 2 apart, so a gap of 0.4 is left between neighbours, and
        // their front faces lie at 14 - 0.8 = 13.2.
        MakeBox(at, Material::Create("paint", paints[i]))->transform()->SetLocalScale(Vector3(1.6f));
        // Only boxes 0, 2 and 4 get a lamp of their own.
        if (i % 2) continue;
        auto* lamp = GameObject::Create("lamp")->AddComponent<Light>();
        lamp->type = LightType::Point;
        lamp->range = 2.5f;
        lamp->intensity = 3;
        lamp->transform()->SetPosition(at + Vector3(0.4f, 0.5f, -1.5f));
    }
    auto* spot = GameObject::Create("headlight")->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 12;
    spot->intensity = 2;
    spot->spotAngle = 25;
    spot->transform()->SetPosition(Vector3(8, 0, 9));
    // LookAt turns the light from where it stands, so its position has to be set first.
    spot->transform()->LookAt(Vector3(3, 0, 14));

    GlRenderer* gl = RenderSystem::Get().gl();
    ASSERT_NE(gl, nullptr);
    // The scene is the same for both frames and only this flag changes, so any difference between
    // the pictures comes from how lights are handed to the draws.
    gl->lightsPerDraw = false;
    PixelImage every = Frame();
    gl->lightsPerDraw = true;
    PixelImage limited = Frame();
    // The loop below indexes both buffers by the size of one, so they must be equally long.
    ASSERT_EQ(every.rgba.size(), limited.rgba.size());
    int differing = 0;
    // Each byte may be off by 1 for rounding, but not one of them by more. A light wrongly left
    // out of a draw would darken pixels beyond that.
    for (size_t i = 0; i < every.rgba.size(); ++i)
        if (std::abs(every.rgba[i] - limited.rgba[i]) > 1) ++differing;
    EXPECT_EQ(differing, 0);
    // The lamps did light their boxes: a lit box is brighter than an unlit one's shade.
    EXPECT_GT(Around(limited, Vector3(-5, 0, 13.2f)).r, Around(limited, Vector3(-3, 0, 13.2f)).g + 0.2f);
}

TEST_F(GlScreenshotTest, TheFrameFollowsTheWindowSizeAndTheResolutionScale) {
    BlackCamera();
    // The size differs from the fixture's default in both directions, and the frame and the screen
    // size must both take it up.
    window_->SetSize(200, 160);
    PixelImage small = Frame(2);
    EXPECT_EQ(small.width, 200);
    EXPECT_EQ(small.height, 160);
    EXPECT_EQ(RenderSystem::Get().screenSize(), Vector2(200, 160));
    // A scaled 3D picture is stretched over a frame of the window's size (the overlay
    // is drawn on it there, sharp): the cameras draw at half size, the frame stays whole.
    QualitySettings::SetResolutionScalingFixedDPIFactor(0.5f);
    PixelImage half = Frame();
    ASSERT_NE(RenderSystem::Get().gl(), nullptr);
    // Half of 200 by 160. The target is checked after a frame at the new scale has been drawn, and
    // the kept image must still have the window's full size.
    EXPECT_EQ(RenderSystem::Get().gl()->targetWidth(), 100);
    EXPECT_EQ(RenderSystem::Get().gl()->targetHeight(), 80);
    EXPECT_EQ(half.width, 200);
    EXPECT_EQ(half.height, 160);
}

TEST_F(GlScreenshotTest, AScaledPictureComposedInTheWindowIsTheFrameThatWouldHaveBeenKept) {
    BlackCamera();
    MakeBox(Vector3(-1, 0, 6), Flat(Color::red));
    MakeBox(Vector3(1.5f, 0.5f, 8), Flat(Color::blue));
    // A sharp-edged overlay quad over the stretched picture, as the UI draws.
    int drawer = RenderSystem::Get().AddOverlayDrawer(0, [](const OverlayContext& ctx) {
        ctx.quads.Begin(ctx.windowWidth, ctx.windowHeight, ctx.pixelScale);
        // Edges at odd pixels such as 121 and 47 do not fall on the grid of a half-size picture,
        // so a quad drawn before the stretch would show up as a difference at its rim.
        ctx.quads.AddQuad(Vector2(20, 30), Vector2(121, 47), Vector4(0, 0, 1, 1), Color(1, 1, 1, 0.8f), nullptr);
        ctx.quads.End();
    });
    QualitySettings::SetResolutionScalingFixedDPIFactor(0.5f);
    // The reference picture has to be taken while frames are still being kept.
    PixelImage kept = Frame(2);
    ASSERT_EQ(kept.width, kWidth);

    // From here no frame is kept for reading back, so a capture must come back empty even though a
    // frame was run.
    Screenshot::SetFramesKept(false);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(Screenshot::CaptureLastFrame().has_value());
    GlRenderer* gl = RenderSystem::Get().gl();
    ASSERT_NE(gl, nullptr);
    // The window's own picture, read before it is shown.
    RenderSystem::Get().RenderFrame();
    EXPECT_EQ(gl->targetWidth(), kWidth / 2);
    PixelImage window;
    window.width = kWidth;
    window.height = kHeight;
    window.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    const GlApi& api = gl->gl();
    // Framebuffer 0 is the window's own. Its back buffer holds the finished picture only until the
    // buffers are swapped, after which its contents are undefined.
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    api.ReadBuffer(GL_BACK);
    // Rows are packed without padding, which matches the buffer of kWidth * kHeight * 4 bytes made
    // above.
    api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    api.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, window.rgba.data());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) {  // the window may hold no alpha
                // The kept image has its top row first while GL reads from the bottom row up, so
                // row y of the window pairs with row kHeight - 1 - y of the kept image: y = 0
                // pairs with the last one.
                int a = kept.rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4 + c];
                int b = window.rgba[(static_cast<size_t>(y) * kWidth + x) * 4 + c];
                if (std::abs(a - b) > 1) ++differing;
            }
    EXPECT_EQ(differing, 0);
    // Two equally empty pictures would also match, so the red box and the overlay are checked to
    // be there.
    EXPECT_GT(Around(kept, Vector3(-1, 0, 5.5f)).r, 0.8f);
    // White at an alpha of 0.8 over black gives about 0.8.
    EXPECT_GT(MeanColor(kept, 30, 35, 80, 8).g, 0.7f);  // the overlay, at full size

    // Kept again, the next frame can be read back.
    Screenshot::SetFramesKept(true);
    PixelImage again = Frame();
    EXPECT_EQ(again.width, kWidth);
    RenderSystem::Get().RemoveDrawer(drawer);
}

TEST_F(GlScreenshotTest, LightingAtTheCornersMatchesPerPixelOnFlatFacesAndKeepsHeadLightPools) {
    BlackCamera()->transform()->SetPosition(Vector3(0, 3, -2));
    Camera::main()->transform()->LookAt(Vector3(0, 0, 10));
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    GameObject* sun = GameObject::Create("sun");
    // The sun lights all the faces evenly, which is where corner lighting and per-pixel lighting
    // must agree.
    sun->transform()->SetEulerAngles(Vector3(40, 30, 0));
    sun->AddComponent<Light>()->intensity = 0.8f;
    MakeBox(Vector3(-2, 1, 9), Material::Create("paint", Color(0.9f, 0.2f, 0.1f)))->transform()->SetLocalScale(Vector3(2));
    // A floor whose corners all lie out of the lamp's reach: only per-pixel light shows it.
    MakeBox(Vector3(0, -0.05f, 10), Material::Create("floor", Color(0.6f, 0.6f, 0.6f)))
        ->transform()->SetLocalScale(Vector3(40, 0.1f, 40));
    // A glossy ball, whose highlight the corners can only blend: the two do differ there.
    MaterialPtr gloss = Material::Create("gloss", Color(0.3f, 0.3f, 0.8f));
    gloss->glossiness = 1.0f;
    MakeBox(Vector3(3, 2, 14), gloss, PrimitiveMeshes::Sphere(2.0f));
    auto* lamp = GameObject::Create("lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 3;
    lamp->intensity = 2;
    // The lamp hangs 1 above the floor with a range of 3, while the floor's corners are some 20
    // away from its middle. Light worked out only at those corners would miss the pool below the
    // lamp.
    lamp->transform()->SetPosition(Vector3(2, 1, 8));

    // Swaps in a table with a single quality level whose last field turns corner lighting on or
    // off, then selects that level. The table has to be in place before the level is chosen, and
    // the frame is drawn after both.
    auto shot = [&](bool corners) {
        QualitySettings::SetPresetTable({{"level", 0, 0, 1.0f, -1, 0, corners}});
        QualitySettings::SetQualityLevel(0);
        return Frame(2);
    };
    PixelImage perPixel = shot(false), atCorners = shot(true);
    // One point on the box, one on the floor right below the lamp, and one on the floor about 10
    // from the lamp and so far out of its reach.
    const Vector3 boxFace(-2, 1, 7.9f), lampPool(2, 0, 8), farFloor(-4, 0, 16);
    for (const Vector3& p : {boxFace, lampPool, farFloor}) {
        Color a = Around(perPixel, p), b = Around(atCorners, p);
        EXPECT_NEAR(a.r, b.r, 0.02f) << p.x << "," << p.z;
        EXPECT_NEAR(a.g, b.g, 0.02f) << p.x << "," << p.z;
    }
    // The pool must stand out from the plain floor, which shows that corner lighting did not lose
    // the lamp.
    EXPECT_GT(Around(atCorners, lampPool).r, Around(atCorners, farFloor).r + 0.1f);
    int differing = 0;
    for (size_t i = 0; i < perPixel.rgba.size(); ++i)
        if (std::abs(perPixel.rgba[i] - atCorners.rgba[i]) > 10) ++differing;
    // Some pixels must differ clearly. If the quality switch did nothing, the two pictures would
    // be equal and the checks above would pass without testing corner lighting.
    EXPECT_GT(differing, 20);
}

TEST_F(GlScreenshotTest, PolledEventsReachListenersAndAQuitReachesItsCallback) {
    int seen = 0, quits = 0;
    // SDL hands out an event type of our own, so other events in the queue, such as window events,
    // are not counted.
    Uint32 mine = SDL_RegisterEvents(1);
    int id = window_->AddEventListener([&](const SDL_Event& e) {
        if (e.type == mine) ++seen;
    });
    window_->SetQuitCallback([&] { ++quits; });
    SDL_Event e{};
    e.type = mine;
    SDL_PushEvent(&e);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    engine.RunFrame(1.0f / 60);  // the window polls in the input phase
    // Both events went into the queue before the frame, and one frame must deliver both, each of
    // them once.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(quits, 1);
    window_->RemoveEventListener(id);
    // The same event is pushed again after the listener was removed, so the count must stay at 1.
    SDL_PushEvent(&e);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(seen, 1);
}

TEST_F(GlScreenshotTest, TheLastFrameIsWrittenAsAPng) {
    auto file = std::filesystem::temp_directory_path() / "turbolane_shot_test.png";
    // Clears away a file left by an earlier run, so the file read below can only come from this
    // one.
    std::filesystem::remove(file);
    // With no frame to write, the call reports false instead of writing an empty picture.
    EXPECT_FALSE(Screenshot::WriteLastFrame(file));  // nothing drawn yet
    Camera* cam = BlackCamera();
    cam->backgroundColor = Color(0, 0, 1);
    engine.RunFrames(2);
    ASSERT_TRUE(Screenshot::WriteLastFrame(file));
    auto bytes = AtomicFile::ReadAllBytes(file);
    ASSERT_TRUE(bytes);
    // Decoding the bytes read from disk checks the whole way from frame to file, not just that a
    // file exists.
    auto img = ImageCodec::Decode(*bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, kWidth);
    EXPECT_EQ(img->height, kHeight);
    // The scene holds nothing but the blue background, so the centre stands for the whole picture.
    EXPECT_GT(PixelAt(*img, kWidth / 2, kHeight / 2).b, 0.9f);
    std::filesystem::remove(file);
}

} // namespace
