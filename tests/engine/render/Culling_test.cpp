/*
 * Tests what ends up in the draw list for a camera: which renderers are culled, how the rest are
 * batched and in what order transparent ones are drawn. Each test sets up a scene, builds a list
 * through Draw and inspects its counters and items. A list describes the scene at the time of the
 * call, so after changing a camera, a renderer or a shader global the tests build a new one.
 */
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class CullingTest : public render_test::RenderTest {
protected:
    // Building the list also updates isVisible on the renderers, so that flag is read only after a
    // call to this.
    DrawList Draw(const Camera& cam) {
        DrawList list;
        RenderSystem::Get().BuildDrawList(cam, list);
        return list;
    }
    MaterialPtr grey_ = Material::Create("grey", Color::gray);
};

TEST_F(CullingTest, PerLayerCullDistanceHidesOnlyThatLayerBeyondIt) {
    Camera* cam = MakeCamera();
    cam->layerCullDistances[7] = 50.0f;
    MakeBox(Vector3(0, 0, 40), grey_, nullptr, 7);
    MeshRenderer* far7 = MakeBox(Vector3(0, 0, 80), grey_, nullptr, 7);
    MeshRenderer* far0 = MakeBox(Vector3(0, 0, 80), grey_, nullptr, 0);
    DrawList list = Draw(*cam);
    // Layer 7 has a limit of 50 m, so its box at 40 m stays and the one at 80 m goes. The box on
    // layer 0 at the same place shows that the far plane did not cause it.
    EXPECT_EQ(list.visibleRenderers, 2);
    EXPECT_EQ(list.culledRenderers, 1);
    EXPECT_FALSE(far7->isVisible());
    EXPECT_TRUE(far0->isVisible());
    cam->layerCullDistances[7] = 0.0f;  // 0: the far plane rules again
    EXPECT_EQ(Draw(*cam).visibleRenderers, 3);
}

TEST_F(CullingTest, MaskAndViewVolumeCull) {
    Camera* cam = MakeCamera();
    cam->farClipPlane = 100;
    MakeBox(Vector3(0, 0, 10), grey_, nullptr, 3);
    MakeBox(Vector3(0, 0, -10), grey_);   // behind
    MakeBox(Vector3(0, 0, 150), grey_);   // past the far plane
    MakeBox(Vector3(30, 0, 10), grey_);   // off to the side
    MakeBox(Vector3(0, 0, 20), grey_);
    EXPECT_EQ(Draw(*cam).visibleRenderers, 2);
    // Clears only bit 3, which hides the box at z 10 and leaves the one at z 20.
    cam->cullingMask &= ~(1u << 3);
    EXPECT_EQ(Draw(*cam).visibleRenderers, 1);
}

TEST_F(CullingTest, GeometryBentIntoViewIsNotCulled) {
    Camera* cam = MakeCamera();
    // Straight, this box sits far to the left, outside the view; the bend brings it
    // onto the camera's axis, where the vertex stage will draw it.
    const float z = 140.0f;
    Shader::SetGlobalVector("_Curvature", Vector4(0.02f, 0, 0, 0));
    Shader::SetGlobalFloat("_Distance", 40.0f);
    Shader::SetGlobalInt("_UseCurved", 1);
    // The depth beyond the bend distance is 140 - 40 = 100 m. Its square times the curvature of
    // 0.02 gives the sideways shift, so the box placed at x -200 is drawn at x 0.
    float shift = 0.02f * 100.0f * 100.0f;  // 200 m, well outside the view at 140 m
    MakeBox(Vector3(-shift, 0, z), grey_);
    EXPECT_EQ(Draw(*cam).visibleRenderers, 1);
    Shader::SetGlobalInt("_UseCurved", -1);
    EXPECT_EQ(Draw(*cam).visibleRenderers, 0);
}

TEST_F(CullingTest, RepeatedMeshesBatchIntoOneInstancedDrawPerMaterial) {
    Camera* cam = MakeCamera(Vector3(0, 20, -10), Vector3(0, 0, 30));
    MaterialPtr red = Material::Create("red", Color::red);
    for (int i = 0; i < 30; ++i) MakeBox(Vector3(static_cast<float>(i % 6) - 3, 0, 5.0f + i), grey_);
    for (int i = 0; i < 10; ++i) MakeBox(Vector3(static_cast<float>(i) - 5, 1, 8.0f), red);
    DrawList list = Draw(*cam);
    ASSERT_EQ(list.opaque.size(), 2u);
    // The counts are added up because the order of the two batches is left open; it should be 30
    // grey and 10 red instances.
    EXPECT_EQ(list.opaque[0].count + list.opaque[1].count, 40u);
    EXPECT_EQ(list.instances.size(), 40u);
    // A renderer that asks for its own material copy leaves the batch.
    MeshRenderer* own = MakeBox(Vector3(0, 0, 9), grey_);
    // Asking for the material gives this renderer a private copy, so the new colour does not reach
    // grey_ or the 30 boxes that share it, and a third draw appears.
    own->material()->color = Color::blue;
    EXPECT_EQ(Draw(*cam).opaque.size(), 3u);
}

TEST_F(CullingTest, TransparentDrawsGoBackToFrontAfterSortingOrder) {
    Camera* cam = MakeCamera();
    MaterialPtr glass = Material::Create("glass", Color(1, 1, 1, 0.5f));
    glass->renderMode = RenderMode::Transparent;
    MeshRenderer* nearBox = MakeBox(Vector3(0, 0, 5), glass, PrimitiveMeshes::Box());
    MeshRenderer* farBox = MakeBox(Vector3(0, 0, 30), glass, PrimitiveMeshes::Box());
    MeshRenderer* midBox = MakeBox(Vector3(0, 0, 15), glass, PrimitiveMeshes::Box());
    DrawList list = Draw(*cam);
    ASSERT_EQ(list.transparent.size(), 3u);
    // The mesh pointer identifies a box in the list, which works only while each box has a mesh of
    // its own.
    EXPECT_EQ(list.transparent[0].mesh, farBox->mesh().get());
    EXPECT_EQ(list.transparent[1].mesh, midBox->mesh().get());
    EXPECT_EQ(list.transparent[2].mesh, nearBox->mesh().get());
    farBox->sortingOrder = 1;  // a higher order draws later whatever its depth
    list = Draw(*cam);
    // By depth alone the far box would be first, as it was in the list above.
    EXPECT_EQ(list.transparent.back().mesh, farBox->mesh().get());
}

TEST_F(CullingTest, ParticlesOfOneMaterialShareADraw) {
    Camera* cam = MakeCamera();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = GameObject::Create("fx");
        o->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 10.0f + i));
        auto* ps = o->AddComponent<ParticleSystem>();
        // Keeps the system from starting by itself, so that it holds just the five particles
        // emitted here.
        ps->main.playOnAwake = false;
        ps->Emit(5);
    }
    DrawList list = Draw(*cam);
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].kind, DrawItem::Kind::Dynamic);
    // For dynamic geometry the count is in vertices, not instances: 3 systems of 5 particles with
    // 6 vertices each, two triangles per particle, make 90.
    EXPECT_EQ(list.transparent[0].count, 3u * 5u * 6u);
    EXPECT_EQ(list.vertices.size(), 90u);
}

} // namespace
