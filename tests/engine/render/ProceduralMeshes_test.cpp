#include "engine/render/CarMeshes.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/PickupMeshes.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RoadMeshes.h"
#include "engine/render/SceneryMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace engine;

namespace {

struct Built {
    const char* name;
    std::function<MeshPtr()> make;
    std::set<std::string> slots;
};

std::vector<Built> AllMeshes() {
    CarShape s;
    return {
        {"box", [] { return PrimitiveMeshes::Box(); }, {"main"}},
        {"rounded box", [] { return PrimitiveMeshes::RoundedBox(Vector3(2, 1, 4), 0.2f); }, {"main"}},
        {"cylinder", [] { return PrimitiveMeshes::Cylinder(); }, {"main"}},
        {"wedge", [] { return PrimitiveMeshes::Wedge(); }, {"main"}},
        {"plane", [] { return PrimitiveMeshes::Plane(); }, {"main"}},
        {"sphere", [] { return PrimitiveMeshes::Sphere(); }, {"main"}},
        {"road", [] { return RoadMeshes::RoadSegment(); }, {"asphalt", "marks", "shoulder"}},
        {"barrier", [] { return RoadMeshes::Barrier(); }, {"post", "rail"}},
        {"tunnel", [] { return RoadMeshes::Tunnel(); }, {"wall", "lamp"}},
        {"building", [] { return SceneryMeshes::Building(); }, {"wall", "roof", "window"}},
        {"pine", [] { return SceneryMeshes::Tree(6, false); }, {"trunk", "leaves"}},
        {"oak", [] { return SceneryMeshes::Tree(6, true); }, {"trunk", "leaves"}},
        {"coin", [] { return PickupMeshes::Coin(); }, {"gold", "edge"}},
        {"diamond", [] { return PickupMeshes::Diamond(); }, {"gem"}},
        {"nitro", [] { return PickupMeshes::NitroCan(); }, {"body", "cap"}},
        {"car body", [s] { return CarMeshes::Body(s); }, {"paint", "trim", "lights", "taillights"}},
        {"cabin", [s] { return CarMeshes::Cabin(s); }, {"paint", "glass"}},
        {"spoiler", [s] { return CarMeshes::Spoiler(s); }, {"paint", "trim"}},
        {"wheel", [s] { return CarMeshes::Wheel(s.wheelRadius, s.wheelWidth); }, {"tyre", "rim"}},
        {"plate", [] { return CarMeshes::Plate(); }, {"plate"}},
    };
}

// Every triangle must be wound so it faces the way its normals say (clockwise seen
// from the front), or back-face culling hides it.
TEST(ProceduralMeshesTest, EveryMeshIsValidFacesOutwardAndHasItsSlots) {
    for (const Built& b : AllMeshes()) {
        MeshPtr m = b.make();
        ASSERT_TRUE(m->Validate()) << b.name;
        ASSERT_GT(m->triangleCount(), 0u) << b.name;
        std::set<std::string> slots;
        for (const SubMesh& sm : m->subMeshes) slots.insert(sm.name);
        EXPECT_EQ(slots, b.slots) << b.name;
        int wrong = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], c1 = m->indices[i + 1], c2 = m->indices[i + 2];
            Vector3 face = glm::cross(m->vertices[c1] - m->vertices[a], m->vertices[c2] - m->vertices[a]);
            Vector3 n = m->normals[a] + m->normals[c1] + m->normals[c2];
            if (glm::length(face) > 1e-9f && glm::dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << b.name;
    }
}

TEST(ProceduralMeshesTest, ClosedSolidsFaceAwayFromTheirCentre) {
    for (MeshPtr m : {PrimitiveMeshes::Box(), PrimitiveMeshes::RoundedBox(Vector3(1), 0.2f), PrimitiveMeshes::Cylinder(),
                      PrimitiveMeshes::Sphere()}) {
        Vector3 c = m->bounds().center;
        for (size_t i = 0; i < m->vertices.size(); ++i)
            EXPECT_GT(glm::dot(m->normals[i], m->vertices[i] - c), 0.0f) << m->name << " vertex " << i;
    }
}

TEST(ProceduralMeshesTest, RoadLanesFollowTheRaceLaneRule) {
    RoadSettings rs;
    rs.laneCount = 3;
    rs.laneWidth = 4.0f;
    rs.length = 30.0f;
    rs.shoulderWidth = 0.0f;
    MeshPtr road = RoadMeshes::RoadSegment(rs);
    // Lane i is centred at x = -4 i, so the asphalt spans x from -10 to 2.
    SubMesh asphalt = road->GetSubMesh(road->SubMeshIndex("asphalt"));
    float lo = 1e9f, hi = -1e9f, zHi = -1e9f;
    for (uint32_t k = 0; k < asphalt.indexCount; ++k) {
        const Vector3& v = road->vertices[road->indices[asphalt.indexStart + k]];
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
        zHi = std::max(zHi, v.z);
    }
    EXPECT_FLOAT_EQ(lo, -10.0f);
    EXPECT_FLOAT_EQ(hi, 2.0f);
    EXPECT_FLOAT_EQ(zHi, 30.0f);
    // Dashes between the lanes sit at x = -2 and x = -6.
    SubMesh marks = road->GetSubMesh(road->SubMeshIndex("marks"));
    std::set<int> centres;
    for (uint32_t k = 0; k < marks.indexCount; k += 6) {
        const Vector3& a = road->vertices[road->indices[marks.indexStart + k]];
        const Vector3& b = road->vertices[road->indices[marks.indexStart + k + 2]];
        centres.insert(static_cast<int>(std::lround((a.x + b.x) * 0.5f * 10)));
    }
    EXPECT_TRUE(centres.count(-20));
    EXPECT_TRUE(centres.count(-60));
}

TEST(ProceduralMeshesTest, LongPiecesAreCutSoTheBendStaysSmooth) {
    RoadSettings rs;
    rs.length = 50.0f;
    rs.step = 5.0f;
    MeshPtr road = RoadMeshes::RoadSegment(rs);
    std::set<int> zs;
    for (const Vector3& v : road->vertices) zs.insert(static_cast<int>(std::lround(v.z)));
    for (int z = 0; z <= 50; z += 5) EXPECT_TRUE(zs.count(z)) << z;
}

} // namespace
