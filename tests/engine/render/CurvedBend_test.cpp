/*
 * Tests the bend that shifts points sideways and vertically with the square of their depth beyond
 * a set distance. Offset takes its parameters directly, Apply reads them from the shader globals,
 * and MaxAbsOffset bounds the shift over a range of depths. The last test covers the store of
 * globals that Apply depends on.
 */
#include "engine/render/CurvedBend.h"
#include "engine/render/Shader.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

struct BendCase {
    const char* name;
    float z, cameraZ;
    bool on;
    Vector2 expected;
};

class CurvedBendTest : public render_test::RenderTest {};

TEST_F(CurvedBendTest, OffsetFollowsTheSquareOfTheDepthBeyondTheDistance) {
    const Vector2 k(0.002f, -0.001f);
    const BendCase cases[] = {
        {"before the distance", 30, 0, true, {0, 0}},
        {"at the distance", 40, 0, true, {0, 0}},
        {"10 m beyond", 50, 0, true, k * 100.0f},
        {"camera moved along", 150, 100, true, k * 100.0f},
        {"behind the camera counts by distance", -50, 0, true, k * 100.0f},
        {"switched off", 100, 0, false, {0, 0}},
    };
    for (const auto& c : cases) {
        CurvedBend::Params p{k, 40.0f, c.on};
        // The shift is the curvature times (|z - cameraZ| - 40) squared, and zero within 40 m. At
        // z -50 with the camera at 0 the excess is 10 m, so the result is 100 k = (0.2, -0.1).
        Vector2 o = CurvedBend::Offset(c.z, c.cameraZ, p);
        EXPECT_NEAR(o.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(o.y, c.expected.y, 1e-5f) << c.name;
    }
}

TEST_F(CurvedBendTest, ReadsTheGameGlobalsAndOnlyAPositiveSwitchBends) {
    Shader::SetGlobalVector("_Curvature", Vector4(0.0001f, 0.0002f, 0, 0));
    Shader::SetGlobalFloat("_Distance", 10.0f);
    Shader::SetGlobalInt("_UseCurved", 1);
    // The excess is 110 - 10 = 100 m and its square 10000, so the point moves by (1, 2) to (2, 4)
    // while its depth stays exactly as it was.
    Vector3 bent = CurvedBend::Apply(Vector3(1, 2, 110), 0.0f);
    EXPECT_NEAR(bent.x, 1 + 0.0001f * 10000, 1e-4f);
    EXPECT_NEAR(bent.y, 2 + 0.0002f * 10000, 1e-4f);
    EXPECT_EQ(bent.z, 110.0f);
    Shader::SetGlobalInt("_UseCurved", -1);
    EXPECT_EQ(CurvedBend::Apply(Vector3(1, 2, 110), 0.0f), Vector3(1, 2, 110));
}

TEST_F(CurvedBendTest, TheCullingMarginCoversEveryDepthInTheRange) {
    CurvedBend::Params p{{-0.003f, 0.001f}, 20.0f, true};
    // The far end decides the margin here: z 130 lies 120 m from the camera, 100 m beyond the
    // distance, and shifts by 30 and 10. The near end at z -80 is only 70 m beyond it. Margins are
    // sizes, so the negative curvature counts as positive.
    Vector2 margin = CurvedBend::MaxAbsOffset(-80.0f, 130.0f, 10.0f, p);
    for (float z = -80.0f; z <= 130.0f; z += 5.0f) {
        Vector2 o = glm::abs(CurvedBend::Offset(z, 10.0f, p));
        EXPECT_LE(o.x, margin.x + 1e-5f) << z;
        EXPECT_LE(o.y, margin.y + 1e-5f) << z;
    }
    EXPECT_GT(margin.x, 0.0f);
}

TEST_F(CurvedBendTest, GlobalValuesAreTypedAndUnsetOnesReadZero) {
    int id = Shader::PropertyToID("_SomethingNew");
    EXPECT_EQ(Shader::PropertyToID("_SomethingNew"), id);
    EXPECT_EQ(Shader::GetGlobalFloat(id), 0.0f);
    EXPECT_EQ(Shader::GetGlobal(id).type, ShaderValueType::None);
    uint64_t v = Shader::globalsVersion();
    Shader::SetGlobalInt(id, 3);
    EXPECT_GT(Shader::globalsVersion(), v);
    EXPECT_EQ(Shader::GetGlobal(id).type, ShaderValueType::Int);
    EXPECT_EQ(Shader::GetGlobalInt("_SomethingNew"), 3);
    // Clears the values but keeps the registered names, so an id obtained earlier stays valid and
    // reads zero again.
    Shader::ResetGlobals();
    EXPECT_EQ(Shader::GetGlobalInt(id), 0);
    EXPECT_EQ(Shader::PropertyName(id), "_SomethingNew");
}

} // namespace
