/*
 * Builds the road, scenery, pickup and car meshes in code and checks their geometry without
 * drawing them. A table pairs each builder with the slot names expected of it, and one test passes
 * every row to the shared mesh checks. The other two tests build road segments from their own
 * settings and read the vertices directly, for lane positions and for cuts along the length.
 */
#include "content/CarMeshes.h"
#include "content/PickupMeshes.h"
#include "content/RoadMeshes.h"
#include "content/SceneryMeshes.h"
#include "tests/support/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;
using namespace content;

namespace {

using mesh_checks::Built;

// The car rows capture the shape by value because their builders run after this function has
// returned, when the local shape no longer exists. A new mesh needs only a row here to be checked.
std::vector<Built> AllMeshes() {
    CarShape s;
    return {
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

TEST(ContentMeshesTest, EveryMeshIsValidFacesOutwardAndHasItsSlots) {
    for (const Built& b : AllMeshes()) mesh_checks::CheckBuilt(b);
}

// Three lanes of width 4 are centred at 0, -4 and -8, and half a lane more on either side gives 2
// and -10. The other edge values follow from the zero shoulder and the length of 30.
TEST(ContentMeshesTest, RoadLanesFollowTheRaceLaneRule) {
    RoadSettings rs;
    rs.laneCount = 3;
    rs.laneWidth = 4.0f;
    rs.length = 30.0f;
    rs.shoulderWidth = 0.0f;
    MeshPtr road = RoadMeshes::RoadSegment(rs);
    // Lane i is centred at x = -4 i, so the asphalt spans x from -10 to 2.
    SubMesh asphalt = road->GetSubMesh(road->SubMeshIndex("asphalt"));
    // The limits start far outside the road so that the first vertex replaces them. Walking the
    // slot's index range, not the whole vertex array, keeps the marks and shoulder out of the
    // measurement.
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
    // Six indices make one quad of two triangles. The first and third are taken as corners on
    // opposite sides, so their mean x is the quad's centre; a builder that changed its corner
    // order would upset this.
    for (uint32_t k = 0; k < marks.indexCount; k += 6) {
        const Vector3& a = road->vertices[road->indices[marks.indexStart + k]];
        const Vector3& b = road->vertices[road->indices[marks.indexStart + k + 2]];
        // Centres are kept in whole tenths, so x = -2 becomes -20 and small float errors vanish.
        // Other centres may be in the set too, since only the two dashes are looked up.
        centres.insert(static_cast<int>(std::lround((a.x + b.x) * 0.5f * 10)));
    }
    EXPECT_TRUE(centres.count(-20));
    EXPECT_TRUE(centres.count(-60));
}

TEST(ContentMeshesTest, LongPiecesAreCutSoTheBendStaysSmooth) {
    RoadSettings rs;
    rs.length = 50.0f;
    rs.step = 5.0f;
    MeshPtr road = RoadMeshes::RoadSegment(rs);
    std::set<int> zs;
    for (const Vector3& v : road->vertices) zs.insert(static_cast<int>(std::lround(v.z)));
    // A length of 50 in steps of 5 needs vertices at 0, 5 and so on up to 50, eleven places in
    // all. Extra cuts between them would pass.
    for (int z = 0; z <= 50; z += 5) EXPECT_TRUE(zs.count(z)) << z;
}

} // namespace
