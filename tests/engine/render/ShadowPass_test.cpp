// The sun's shadow map: a caster darkens the ground under the sun only where the quality
// level has a map, and only materials that cast are drawn into it.
#include "engine/render/Light.h"
#include "engine/render/ShadowPass.h"

#include "RenderTestSupport.h"

using namespace engine;
using render_test::MeanColor;

namespace {

class ShadowPassTest : public render_test::GlTest {
protected:
    // A lit floor seen from above, a box over its middle and the sun straight overhead.
    void BuildScene(bool boxCasts) {
        Camera* cam = MakeCamera(Vector3(0, 12, -0.01f), Vector3(0, 0, 0));
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black;
        MaterialPtr floor = Material::Create("floor", Color::white);
        floor->curved = false;
        MeshRenderer* ground = MakeBox(Vector3(0, -0.5f, 0), floor);
        ground->transform()->SetLocalScale(Vector3(20, 1, 20));
        MaterialPtr caster = Material::Create("caster", Color::white);
        caster->castShadows = boxCasts;
        caster->curved = false;
        // Small and high, so it hides little of the floor from the camera but shades it.
        MakeBox(Vector3(3, 4, 0), caster)->transform()->SetLocalScale(Vector3(2, 0.2f, 2));
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles(Vector3(90, 0, 0));
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = 1.0f;
        RenderSettings::SetSun(light);
        RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f);
    }
    // Brightness of the floor at x. The box over x = 2..4 is seen 4 m up, so from the
    // camera its image covers the floor's x = 3..6 and leaves x = 2..3 of its shadow open.
    float ShadeAt(const PixelImage& img, float worldX) {
        Vector3 s = Camera::main()->WorldToScreenPoint(Vector3(worldX, 0, 0));
        Color c = MeanColor(img, static_cast<int>(s.x) - 2, static_cast<int>(s.y) - 2, 4, 4);
        return (c.r + c.g + c.b) / 3.0f;
    }
};

TEST_F(ShadowPassTest, ACasterShadesTheFloorUnderTheSunOnlyWithAMap) {
    QualitySettings::SetQualityLevel(1);
    ASSERT_GT(QualitySettings::shadowMapSize(), 0);
    BuildScene(true);
    PixelImage shaded = Frame(2);
    float under = ShadeAt(shaded, 2.4f), open = ShadeAt(shaded, -3.0f);
    EXPECT_LT(under, open * 0.5f) << "the floor under the box is in its shadow";

    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::shadowMapSize(), 0);
    PixelImage plain = Frame(2);
    EXPECT_NEAR(ShadeAt(plain, 2.4f), ShadeAt(plain, -3.0f), 0.05f) << "no map, no shadow";
}

TEST_F(ShadowPassTest, MaterialsThatDoNotCastLeaveNoShadow) {
    QualitySettings::SetQualityLevel(1);
    BuildScene(false);
    PixelImage img = Frame(2);
    EXPECT_NEAR(ShadeAt(img, 2.4f), ShadeAt(img, -3.0f), 0.05f);
}

} // namespace
