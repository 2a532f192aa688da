/*
 * Runs whole engine frames against a recording GL function table and judges the renderer by the
 * calls it counted, so no window is needed. Tests that draw call Attach first; the last one leaves
 * it out to see the renderer without GL. Counts build up over frames, so the tests compare totals
 * or read the running count in the middle of a frame.
 */
#include "engine/core/Log.h"
#include "engine/render/GlRecorder.h"
#include "engine/render/GlRenderer.h"

#include "RenderTestSupport.h"

#include <filesystem>

using namespace engine;

namespace {

class RecordingBackendTest : public render_test::RenderTest {
protected:
    void Attach() {
        api_ = GlRecorder::Api();
        ASSERT_TRUE(RenderSystem::Get().AttachGl(api_, [this] { ++presented_; }));
        // Cleared after attaching, so calls made during set-up do not enter a test's totals.
        GlRecorder::ResetCounts();
    }
    // This body runs before the members and the base fixture's engine are destroyed, so the
    // present callback, which holds this, is dropped while presented_ still exists.
    ~RecordingBackendTest() override { RenderSystem::Get().DetachGl(); }

    GlApi api_;
    int presented_ = 0;
};

TEST_F(RecordingBackendTest, AFrameIssuesOneInstancedDrawPerBatchPlusTheSky) {
    Attach();
    RenderSettings::skybox = Material::CreateSky("sky", Color::blue, Color::white, Color::gray);
    MakeCamera();
    MaterialPtr a = Material::Create("a"), b = Material::Create("b");
    // Twelve boxes use a and eight use b, all with the same mesh, which gives two batches; the sky
    // makes the third draw.
    for (int i = 0; i < 20; ++i) MakeBox(Vector3(static_cast<float>(i % 5) - 2, 0, 10.0f + i), i < 12 ? a : b);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(GlRecorder::Count("DrawElementsInstanced"), 2u);
    EXPECT_EQ(GlRecorder::drawCalls(), 3u);
    EXPECT_EQ(RenderSystem::Get().lastFrame().drawCalls, 3);
    EXPECT_EQ(RenderSystem::Get().lastFrame().instances, 20u);
    EXPECT_EQ(presented_, 1);  // shown at the end of the frame
}

TEST_F(RecordingBackendTest, TheTargetIsRebuiltWhenMultisamplingOrScaleChange) {
    Attach();
    MakeCamera();
    auto storage = [] { return GlRecorder::Count("RenderbufferStorageMultisample"); };
    engine.RunFrame(1.0f / 60);
    uint64_t first = storage();
    EXPECT_EQ(first, 2u);  // colour and depth, single-sampled
    engine.RunFrames(3);
    EXPECT_EQ(storage(), first);  // steady: nothing rebuilt
    QualitySettings::SetAntiAliasing(2);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(storage(), first + 4);  // resolve target plus the multisampled one
    EXPECT_EQ(RenderSystem::Get().gl()->sampleCount(), 2);
    QualitySettings::SetResolutionScalingFixedDPIFactor(0.5f);
    engine.RunFrame(1.0f / 60);
    Vector2 screen = RenderSystem::Get().screenSize();
    EXPECT_EQ(RenderSystem::Get().gl()->targetWidth(), static_cast<int>(screen.x * 0.5f));
}

TEST_F(RecordingBackendTest, DrawersRunBetweenOpaqueAndTransparentAndOverlaysLastInOrder) {
    Attach();
    MakeCamera();
    MakeBox(Vector3(0, 0, 10), Material::Create("solid"));
    MaterialPtr glass = Material::Create("glass");
    glass->renderMode = RenderMode::Transparent;
    MakeBox(Vector3(0, 0, 12), glass, PrimitiveMeshes::Box());
    std::vector<std::string> order;
    // Tagging each callback with the draws issued so far shows where in the frame it ran.
    auto draws = [] { return std::to_string(GlRecorder::Count("DrawElementsInstanced")); };
    auto& rs = RenderSystem::Get();
    rs.AddOverlayDrawer(10, [&](const OverlayContext&) { order.push_back("overlay10@" + draws()); });
    rs.AddOverlayDrawer(5, [&](const OverlayContext&) { order.push_back("overlay5@" + draws()); });
    int cam = rs.AddCameraDrawer(0, [&](const CameraDrawContext& c) {
        order.push_back(std::string("camera:") + c.camera.name() + "@" + draws());
    });
    engine.RunFrame(1.0f / 60);
    // The camera drawer sees one draw, the solid box, before the glass makes it two. Overlay 5
    // precedes overlay 10 although it was added later.
    EXPECT_EQ(order, (std::vector<std::string>{"camera:Camera@1", "overlay5@2", "overlay10@2"}));
    rs.RemoveDrawer(cam);
    order.clear();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(RecordingBackendTest, HeadlessThereIsNoFrameToWrite) {
    MakeCamera();
    engine.RunFrames(2);
    EXPECT_EQ(RenderSystem::Get().gl(), nullptr);
    auto file = std::filesystem::temp_directory_path() / "turbolane_no_frame.png";
    // A file left by an earlier run would make the check below fail for the wrong reason.
    std::filesystem::remove(file);
    LogCapture log;
    EXPECT_FALSE(Screenshot::WriteLastFrame(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(log.Contains("no frame was drawn"));
}

} // namespace
