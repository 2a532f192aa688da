/*
 * Checks how mesh renderers hold their materials and when they count as part of the scene. A
 * material is shared between renderers until one asks for its own copy, and named slots let a
 * single part be repainted. The renderer list in RenderSystem must follow each object's state, and
 * the last test runs two engines one after the other to see that nothing carries over.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class MeshRendererTest : public render_test::RenderTest {};

TEST_F(MeshRendererTest, MaterialsGoToNamedSlots) {
    MeshBuilder b("Body");
    // A slot applies to the boxes added after it, so the first box is paint and the second trim.
    b.SetSlot("paint");
    b.Box(Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
    b.SetSlot("trim");
    b.Box(Vector3(0, 0.1f, 0), Vector3(2.1f, 0.2f, 4.1f));
    MeshRenderer* body = MakeBox(Vector3(0.0f), Material::Create("red", Color::red), b.Build());
    MaterialPtr blue = Material::Create("blue", Color::blue);
    EXPECT_TRUE(body->SetMaterial("paint", blue));
    EXPECT_EQ(body->GetMaterial("paint"), blue);
    EXPECT_NE(body->GetMaterial("trim"), blue);
    LogCapture log;
    // A name that the mesh lacks is refused and logged, and no slot is added for it.
    EXPECT_FALSE(body->SetMaterial("chrome", blue));
    EXPECT_TRUE(log.Contains("no material slot 'chrome'"));
}

TEST_F(MeshRendererTest, OwnCopyLeavesTheSharedMaterialAlone) {
    MaterialPtr shared = Material::Create("shared", Color::white);
    MeshRenderer* a = MakeBox(Vector3(0.0f), shared);
    MeshRenderer* b = MakeBox(Vector3(0.0f), shared);
    // Asking for material() gives this renderer a copy of its own, while sharedMaterial() on b
    // goes on returning the common one. Changing a colour through the shared pointer would repaint
    // both.
    Material* own = a->material();
    own->color = Color::red;
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(shared->color, Color::white);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Once the copy exists, a's sharedMaterial() returns the copy too.
    EXPECT_NE(a->sharedMaterial(), shared);
    // Setting a shared material again drops the copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

TEST_F(MeshRendererTest, ACopiedObjectSharesMaterialsAndTakesPart) {
    MaterialPtr shared = Material::Create("shared");
    MeshRenderer* a = MakeBox(Vector3(0.0f), shared);
    // Counted before the copy is made, so the check below sees exactly one renderer joining.
    size_t before = RenderSystem::Get().renderers().size();
    GameObject* copy = Instantiate(a->gameObject());
    auto* b = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->mesh(), a->mesh());
    EXPECT_EQ(RenderSystem::Get().renderers().size(), before + 1);
    // The copied object starts out on the same material, and its first call to material() must
    // split it off, just as for an object made from scratch.
    b->material()->color = Color::green;
    EXPECT_EQ(shared->color, Color::white);
}

TEST_F(MeshRendererTest, RenderersTakePartOnlyWhileActiveAndEnabled) {
    MeshRenderer* r = MakeBox(Vector3(0.0f), Material::Create("m"));
    auto& rs = RenderSystem::Get();
    // Counts how often this renderer is listed, so a 1 after coming back also shows that it was
    // not added twice.
    auto count = [&] { return std::count(rs.renderers().begin(), rs.renderers().end(), r); };
    EXPECT_EQ(count(), 1);
    r->SetEnabled(false);
    EXPECT_EQ(count(), 0);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(count(), 0);
    r->gameObject()->SetActive(true);
    EXPECT_EQ(count(), 1);
    DestroyImmediate(r->gameObject());
    // The renderer is gone by now and was the only one in the scene, so the whole list must be
    // empty.
    EXPECT_TRUE(rs.renderers().empty());
}

TEST(RenderSystemLifetime, EachEngineGetsAFreshRendererWithItsOwnHooks) {
    // This test has no fixture to prepare the render state, so it does that itself before the
    // first engine starts.
    render_test::ResetRenderState();
    {
        // The inner block ends the first engine before the second is made, so the two are not
        // alive together.
        Engine first;
        GameObject::Create("cam")->AddComponent<Camera>();
        GameObject::Create("fx")->AddComponent<ParticleSystem>();
        EXPECT_EQ(RenderSystem::Get().cameras().size(), 1u);
    }
    Engine second;
    EXPECT_TRUE(RenderSystem::Get().cameras().empty());
    EXPECT_TRUE(RenderSystem::Get().renderers().empty());
    // The new engine's frames simulate its particles: the hooks came with it.
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 100;
    second.RunFrames(30);
    EXPECT_GT(ps->particleCount(), 0);
}

} // namespace
