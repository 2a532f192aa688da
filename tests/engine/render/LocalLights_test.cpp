// Which point and spot lights a draw takes: those whose range and cone reach its box.
#include "engine/render/Light.h"
#include "engine/render/LocalLights.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class LocalLightsTest : public render_test::RenderTest {
protected:
    // Each light made here also joins all_, the list that Chosen picks from, so a test need not
    // pass its lights along.
    Light* Lamp(const Vector3& at, float range, float intensity = 1.0f) {
        auto* l = GameObject::Create("lamp")->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = range;
        l->intensity = intensity;
        l->transform()->SetPosition(at);
        all_.push_back(l);
        return l;
    }
    // Builds on Lamp, which puts the light in all_ just once, and then turns it into a spot. The
    // position is set before LookAt, which aims from it.
    Light* Spot(const Vector3& at, const Vector3& lookAt, float range, float angle) {
        Light* l = Lamp(at, range);
        l->type = LightType::Spot;
        l->spotAngle = angle;
        l->transform()->LookAt(lookAt);
        return l;
    }
    // Chooses anew from all_ on each call, so lights added since the last call are taken into
    // account.
    LocalLights Chosen(const Vector3& camera = Vector3(0.0f)) {
        LocalLights lights;
        lights.Choose(all_, camera);
        return lights;
    }
    std::vector<Light*> all_;
};

// A unit box at the origin: (-0.5..0.5) on every axis.
const Bounds kBox(Vector3(0.0f), Vector3(1.0f));

TEST_F(LocalLightsTest, ALightReachesABoxOnlyWithinItsRangeAndItsCone) {
    // The ranges lie just either side of the true distance. From x = 3 the near face at 0.5 is 2.5
    // away, so 2.6 reaches and 2.4 does not. From (2, 2, 2) the corner is 1.5 * sqrt(3), about
    // 2.6, away: 2.5 falls short although each face's plane is only 1.5 off. In the last row the
    // box lies 0.3 behind the light and is still expected to be taken, so a caller must not read a
    // set bit as proof that the box is lit.
    struct Case {
        const char* what;
        bool spot;
        Vector3 at, lookAt;
        float range, angle;
        bool reaches;
    } cases[] = {
        {"point beside, range past the near face", false, {3, 0, 0}, {}, 2.6f, 0, true},
        {"point beside, range short of the near face", false, {3, 0, 0}, {}, 2.4f, 0, false},
        {"point off a corner, range past the corner", false, {2, 2, 2}, {}, 2.7f, 0, true},
        {"point off a corner, range past the faces' planes only", false, {2, 2, 2}, {}, 2.5f, 0, false},
        {"point inside the box", false, {0.2f, 0, 0}, {}, 0.1f, 0, true},
        {"spot aimed at the box", true, {0, 0, -10}, {0, 0, 0}, 20, 20, true},
        {"spot aimed at the box, out of range", true, {0, 0, -10}, {0, 0, 0}, 9, 20, false},
        {"spot aimed away from the box", true, {0, 0, -10}, {0, 0, -20}, 20, 60, false},
        {"spot aimed across, the box outside its narrow cone", true, {0, 0, -10}, {10, 0, -10}, 20, 30, false},
        {"spot aimed across, the box at the rim of a wide cone", true, {0, 0, -10}, {10, 0, -10}, 20, 175, true},
        {"spot just behind the box's face, aimed away", true, {0, 0, 0.8f}, {0, 0, 5}, 20, 170, true},
    };
    for (const Case& c : cases) {
        // Each case works with its own light alone, so the mask has just bit 0 to show: 1 when the
        // light reaches the box, 0 when not.
        all_.clear();
        Light* l = c.spot ? Spot(c.at, c.lookAt, c.range, c.angle) : Lamp(c.at, c.range);
        EXPECT_EQ(Chosen().Reaching(kBox), c.reaches ? 1u : 0u) << c.what;
        l->gameObject()->SetActive(false);
    }
}

TEST_F(LocalLightsTest, TheNearestLightsAreChosenAndADrawGetsItsOwnInOrder) {
    // Ten lamps along x, one 10 m apart; the camera at the first. Unlit ones are skipped.
    Lamp(Vector3(-5, 0, 0), 30, 0.0f);
    // Made from the farthest to the nearest, so the ascending order expected below must come from
    // sorting by distance and not from the order of creation. The unlit lamp at -5 would otherwise
    // take the second place.
    for (int i = 9; i >= 0; --i) Lamp(Vector3(10.0f * i, 0, 0), 3);
    LocalLights lights = Chosen();
    ASSERT_EQ(lights.count(), LocalLights::kMax);
    Vector4 pos[LocalLights::kMax], spot[LocalLights::kMax];
    Vector3 color[LocalLights::kMax];
    ASSERT_EQ(lights.Gather(LocalLights::kAll, pos, color, spot), LocalLights::kMax);
    // Slot i holds the lamp at 10 * i, nearest first, and the bits of the mask below use the same
    // numbering.
    for (int i = 0; i < LocalLights::kMax; ++i) EXPECT_FLOAT_EQ(pos[i].x, 10.0f * i) << i;
    EXPECT_FLOAT_EQ(spot[0].w, -2.0f);  // a point light

    // A box round the lamps at 20 and 30 m reaches just those two.
    uint32_t mask = lights.Reaching(Bounds(Vector3(25, 0, 0), Vector3(12, 1, 1)));
    EXPECT_EQ(mask, (1u << 2) | (1u << 3));
    // Gather packs the lights of the mask from index 0 on, so lamp 2 lands in slot 0 and lamp 3 in
    // slot 1.
    ASSERT_EQ(lights.Gather(mask, pos, color, spot), 2);
    EXPECT_FLOAT_EQ(pos[0].x, 20.0f);
    EXPECT_FLOAT_EQ(pos[1].x, 30.0f);
    // The fourth component of the position carries the light's range.
    EXPECT_FLOAT_EQ(pos[1].w, 3.0f);
}

} // namespace
