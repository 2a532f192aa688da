/*
 * Builds small camera scenes, steps them by hand and checks where the view ends up. In the rig
 * tests the animator's state picks a child of the state-driven camera, the rig cuts or blends to
 * it, and the brain carries the pose and lens of the winning top-level camera over to the main
 * camera. Frames have to run before the main camera's transform is read, while the choice of live
 * child or active camera can be read right after a change. The composer and noise tests need no
 * engine and call their objects directly.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::Mathf;
using namespace engine::Vec;
using namespace engine::Quat;

namespace {

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A rig as a race uses it: a state-driven camera on an animated object with two children,
// a main camera with its brain, and a target to look at.
struct Rig : ::testing::Test {
    // Members are initialised in the order they are declared: the engine comes before the objects
    // created in it, and rigObject before a and b, because Child reads it. Reordering them would
    // use members before they have a value.
    Engine engine;
    GameObject* rigObject = GameObject::Create("Rig");
    Animator* animator = rigObject->AddComponent<Animator>();
    StateDrivenCamera* rig = rigObject->AddComponent<StateDrivenCamera>();
    VirtualCamera* a = Child("A", Vector3(0, 3, -8));
    VirtualCamera* b = Child("B", Vector3(6, 2, 0));
    GameObject* mainObject = GameObject::Create("Main");
    Camera* camera = mainObject->AddComponent<Camera>();
    CameraBrain* brain = mainObject->AddComponent<CameraBrain>();
    Transform* target = GameObject::Create("Target")->transform();

    Rig() {
        mainObject->SetTag("MainCamera");
        animator->AddState("A");
        animator->AddState("B");
        rig->instructions = {{"A", a}, {"B", b}};
        rig->follow = target;
        rig->lookAt = target;
        // With the target at z = 100, child A's offset of -8 puts its camera at z = 92, and B's
        // puts it at (6, 2, 100).
        target->SetPosition(Vector3(0, 0, 100));
    }
    // Creating the object under rigObject is what makes the camera a child of the rig.
    VirtualCamera* Child(const char* name, Vector3 offset) {
        GameObject* o = GameObject::Create(name, rigObject->transform());
        auto* c = o->AddComponent<VirtualCamera>();
        c->followOffset = offset;
        return c;
    }
    // The time scale is static, so it is put back here even when a test fails while it is zero.
    void TearDown() override { Time::SetTimeScale(1); }
};

} // namespace

TEST_F(Rig, ChildrenTakeTheParentsTargetsUntilTheyHaveTheirOwn) {
    EXPECT_EQ(target, a->Follow());
    EXPECT_EQ(target, a->LookAt());
    EXPECT_EQ(rig, a->ParentCamera());
    Transform* other = GameObject::Create("Other")->transform();
    // Each target is inherited separately: b now has its own lookAt but still follows the rig's
    // target.
    b->lookAt = other;
    EXPECT_EQ(other, b->LookAt());
    EXPECT_EQ(target, b->Follow());
    rig->follow = nullptr;
    // The change on the parent shows at once, so children look the target up when asked and keep
    // no copy.
    EXPECT_EQ(nullptr, a->Follow());
    // Only the top-level camera is the brain's choice.
    EXPECT_EQ(rig, brain->ActiveVirtualCamera());
}

TEST_F(Rig, TheAnimatorStateMakesItsChildLiveAndTheBrainShowsIt) {
    engine.RunFrames(2);
    EXPECT_EQ(a, rig->LiveChild());
    ExpectNear(Vector3(0, 3, 92), mainObject->transform()->position());
    // Looks at the target.
    Vector3 fwd = mainObject->transform()->forward();
    // From (0, 3, 92) to the target at (0, 0, 100) the direction is (0, -3, 8).
    ExpectNear(Normalized(Vector3(0, -3, 8)), fwd);

    // With a cut the view is at B after one frame; a blend would still be on its way.
    rig->defaultBlend = CameraBlend::Cut();
    animator->Play("B");
    // The live child follows the animator at once, before any frame has run.
    EXPECT_EQ(b, rig->LiveChild());
    engine.RunFrames(1);
    ExpectNear(Vector3(6, 2, 100), mainObject->transform()->position());
    // A state with no instruction shows the first child.
    animator->AddState("Unbound");
    animator->Play("Unbound");
    EXPECT_EQ(a, rig->LiveChild());
}

TEST_F(Rig, TransitionsBlendOrCutByTheirRule) {
    rig->defaultBlend = CameraBlend::EaseInOut(1.0f);
    // The star matches any camera being left, so all changes to B cut, and B to A falls back to
    // the default blend.
    rig->customBlends = {{"*", "B", CameraBlend::Cut()}};
    EXPECT_TRUE(rig->BlendFor("A", "B").isCut());
    EXPECT_FALSE(rig->BlendFor("B", "A").isCut());
    engine.RunFrames(2);
    animator->Play("B");
    engine.RunFrames(1);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Vector3(6, 2, 100), mainObject->transform()->position());

    // Back to A blends over a second: halfway through the view is between the two.
    animator->Play("A");
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(rig->IsBlending());
    Vector3 mid = mainObject->transform()->position();
    // x goes from 6 at B to 0 at A; the bounds rule out both ends without depending on the exact
    // shape of the easing.
    EXPECT_GT(mid.x, 0.5f);
    EXPECT_LT(mid.x, 5.5f);
    // 1.1 s in total, past the end of the 1 s blend.
    engine.RunSeconds(0.6f);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Vector3(0, 3, 92), mainObject->transform()->position());
}

TEST_F(Rig, BlendsInGameTimeStallAtTimeScaleZeroUnlessTheyIgnoreIt) {
    rig->defaultBlend = CameraBlend::EaseInOut(0.5f);
    engine.RunFrames(2);
    Time::SetTimeScale(0);
    animator->Play("B");
    // Twice the length of the blend in unscaled time, yet it must not finish.
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(rig->IsBlending());
    // Switched on in the middle of the blend, which has to pick it up and finish within the next
    // 0.6 s.
    rig->ignoreTimeScale = true;
    engine.RunSeconds(0.6f);
    EXPECT_FALSE(rig->IsBlending());
}

TEST_F(Rig, LensFieldOfViewReachesTheCamera) {
    a->lens.fieldOfView = 70;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(70.0f, camera->fieldOfView);
}

TEST_F(Rig, ForcedPositionHoldsAndDampedFollowGoesOnFromThere) {
    a->followDamping = 0.5f;
    engine.RunFrames(1);
    a->ForceCameraPosition(Vector3(0, 3, 0), Identity());
    ExpectNear(Vector3(0, 3, 0), a->State().position);
    // One frame after the forced pose the camera must have left z = 0 without jumping to 92:
    // damping starts from the forced position, not from the old one.
    engine.RunFrames(1);
    float z = a->State().position.z;
    EXPECT_GT(z, 0.0f);    // moving toward the target...
    EXPECT_LT(z, 92.0f);   // ...but damped
    // Ten times the damping value, long enough to close the gap to within 0.05.
    engine.RunSeconds(5.0f);
    ExpectNear(Vector3(0, 3, 92), a->State().position, 0.05f);
}

TEST_F(Rig, TheHighestPriorityTopLevelCameraWins) {
    // With no target to follow, this camera stays at its own transform's position.
    auto* solo = GameObject::Create("Solo")->AddComponent<VirtualCamera>();
    solo->transform()->SetPosition(Vector3(1, 2, 3));
    solo->priority = 5;
    EXPECT_EQ(rig, brain->ActiveVirtualCamera());
    // The priorities 5 and 20 lie on either side of the rig's, and the choice changes without a
    // frame being run.
    solo->priority = 20;
    EXPECT_EQ(solo, brain->ActiveVirtualCamera());
    engine.RunFrames(1);
    ExpectNear(Vector3(1, 2, 3), mainObject->transform()->position());
}

TEST(Dolly, PathLengthAndPositionsAlongIt) {
    Engine engine;
    GameObject* track = GameObject::Create("Track");
    // The track is moved off the origin to show that waypoints are local and the evaluated
    // positions are in world space.
    track->transform()->SetPosition(Vector3(10, 0, 0));
    auto* path = track->AddComponent<DollyPath>();
    EXPECT_FLOAT_EQ(0.0f, path->PathLength());
    path->waypoints = {Vector3(0, 0, 0), Vector3(0, 0, 3), Vector3(4, 0, 3)};
    EXPECT_FLOAT_EQ(7.0f, path->PathLength());
    struct Case { float at; Vector3 want; };
    // Positions are distances along the path, held within its ends: -1 gives the start and 99 the
    // last waypoint. At 5, the first leg uses 3 and the remaining 2 go along the second, giving
    // (2, 0, 3) locally and (12, 0, 3) in the world.
    for (Case c : {Case{-1, {10, 0, 0}}, Case{1.5f, {10, 0, 1.5f}}, Case{5, {12, 0, 3}}, Case{99, {14, 0, 3}}})
        ExpectNear(c.want, path->EvaluatePosition(c.at));
    path->looped = true;
    // Looping adds the leg from (4, 0, 3) back to the start, 5 long, which makes 12.
    EXPECT_FLOAT_EQ(12.0f, path->PathLength());
    // A looped path wraps instead of stopping at the end: 13 is the same as 1.
    ExpectNear(Vector3(10, 0, 1), path->EvaluatePosition(13));

    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    TrackedDolly& dolly = cam->AddTrackedDolly();
    // Without a path the length is zero, and asking for it is allowed.
    EXPECT_FLOAT_EQ(0.0f, dolly.PathLength());
    dolly.path = path;
    dolly.pathPosition = 5;
    EXPECT_FLOAT_EQ(12.0f, cam->trackedDolly()->PathLength());
    // The state is updated directly, so the dolly is tested without a brain or a frame.
    cam->UpdateCameraState(0.02f);
    ExpectNear(Vector3(12, 0, 3), cam->State().position);
}

TEST(Composer, CentresWithoutZonesAndHoldsInsideTheDeadZone) {
    CameraComposer c;
    c.deadZoneWidth = c.deadZoneHeight = 0;
    c.horizontalDamping = c.verticalDamping = 0;
    Vector3 cam(0, 0, 0), target(5, 2, 20);
    // With no zones and no damping a single call turns all the way to the target.
    Quaternion q = c.Aim(Identity(), cam, target, 60, 16.0f / 9.0f, 0.02f);
    ExpectNear(Normalized(target), q * Vector3(0, 0, 1), 2e-3f);

    // A target a little off-centre, inside a dead zone: no turn at all.
    c.deadZoneWidth = c.deadZoneHeight = 0.4f;
    // The target is about 2.9 degrees to the side, some 3% of the horizontal view, while the dead
    // zone reaches 20% each way from the centre.
    Quaternion held = c.Aim(Identity(), cam, Vector3(1, 0.5f, 20), 60, 16.0f / 9.0f, 0.02f);
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(1.0f, std::abs(Dot(held, Identity())), 1e-6f);

    // Far outside a soft zone with heavy damping: turned at least to the zone's edge.
    c.deadZoneWidth = c.deadZoneHeight = 0;
    c.softZoneWidth = c.softZoneHeight = 0.2f;
    c.horizontalDamping = c.verticalDamping = 100;
    // The target starts about 37 degrees off centre, and damping this heavy would hardly turn the
    // camera in 0.02 s; the limit of the soft zone has to do the work.
    Quaternion edged = c.Aim(Identity(), cam, Vector3(15, 0, 20), 60, 16.0f / 9.0f, 0.02f);
    // The inverse brings the target into the camera's own axes, where its angle from the view
    // direction can be read from x and z.
    Vector3 local = Inverse(edged) * Vector3(15, 0, 20);
    // The 60 degrees are the vertical view; at 16:9 the horizontal one is about 91.5 degrees.
    float hfov = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 16.0f / 9.0f));
    // A soft zone 0.2 wide reaches 0.1 of the view to each side, so the target should end about 9
    // degrees off centre.
    EXPECT_NEAR(0.1f, glm::degrees(std::atan2(local.x, local.z)) / hfov, 2e-3f);
}

TEST(Noise, AmplitudeGainScalesTheShakeAndFrequencyGainItsSpeed) {
    CameraNoise n;
    n.positionAmplitude = Vector3(0.5f);
    n.Advance(0.37f);
    Vector3 full = n.PositionOffset();
    // Makes sure the shake is not near zero at this moment, or the scaling checks below would pass
    // with nothing to scale.
    EXPECT_GT(Magnitude(full), 0.01f);
    n.amplitudeGain = 0.5f;
    // No Advance in between, so both offsets belong to the same moment and differ only by the
    // gain.
    ExpectNear(full * 0.5f, n.PositionOffset(), 1e-5f);
    n.amplitudeGain = 0;
    ExpectNear(Vector3(0), n.PositionOffset());
    EXPECT_NEAR(1.0f, std::abs(Dot(n.RotationOffset(), Identity())), 1e-6f);
    n.amplitudeGain = 1;
    n.frequencyGain = 0;
    // With zero frequency gain a whole second does not move the noise on, so the first offset
    // comes back.
    n.Advance(1.0f);
    ExpectNear(full, n.PositionOffset(), 1e-5f);
}

TEST_F(Rig, AnInCarViewTurnsWithTheCarInsteadOfLookingAtIt) {
    a->followOffset = Vector3(0, 1, 0);
    a->offsetInTargetHeading = true;
    a->aimWithFollowRotation = true;
    // A quarter turn about y points the target's forward direction along +x.
    target->SetEulerAngles(Vector3(0, 90, 0));
    engine.RunFrames(1);
    ExpectNear(Vector3(0, 1, 100), mainObject->transform()->position());
    ExpectNear(Vector3(1, 0, 0), mainObject->transform()->forward());
    // An offset ahead of the car turns with its heading.
    a->followOffset = Vector3(0, 0.5f, 2);
    engine.RunFrames(1);
    // The 2 units ahead now lie along +x, since the heading is turned by 90 degrees; without the
    // turn the camera would be at z = 102.
    ExpectNear(Vector3(2, 0.5f, 100), mainObject->transform()->position());
}
