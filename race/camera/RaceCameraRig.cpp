#include "race/camera/RaceCameraRig.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "race/camera/CameraBlur.h"
#include "race/camera/CameraController.h"

using engine::Vector3;

namespace RaceCameraRig {

namespace {
engine::VirtualCamera* View(engine::GameObject* rig, const char* name) {
    return engine::GameObject::Create(name, rig->transform())->AddComponent<engine::VirtualCamera>();
}
} // namespace

Parts Build(engine::GameObject* mainCamera) {
    Parts p;
    p.rig = engine::GameObject::Create("CameraRig");
    p.animator = p.rig->AddComponent<engine::Animator>();
    for (const char* state : {"Default", "InCar", "InCar2", "OutSide", "Dead", "DestroyBot"}) p.animator->AddState(state);
    p.stateCamera = p.rig->AddComponent<engine::StateDrivenCamera>();
    p.stateCamera->animatedTarget = p.animator;

    // Default: the chase view behind and above, looking a little ahead of the car.
    p.chase = View(p.rig, "CamDefault");
    p.chase->followOffset = Vector3(0.0f, 3.0f, -7.5f);
    p.chase->followDamping = 0.08f;
    {
        engine::CameraComposer& c = p.chase->AddComposer();
        c.trackedObjectOffset = Vector3(0.0f, 1.0f, 10.0f);
        c.deadZoneWidth = c.deadZoneHeight = 0.05f;
        c.softZoneWidth = c.softZoneHeight = 0.6f;
        c.horizontalDamping = c.verticalDamping = 0.25f;
        engine::CameraNoise& n = p.chase->AddNoise();
        n.positionAmplitude = Vector3(0.06f, 0.05f, 0.0f);
        n.rotationAmplitude = Vector3(0.5f, 0.5f, 0.8f);
        n.frequency = 2.0f;
        n.amplitudeGain = 0.0f;  // still until the nitro shakes it
        n.frequencyGain = 0.0f;
    }

    // InCar: the driver's eye, looking where the car points.
    p.inCar = View(p.rig, "CamInCar");
    p.inCar->followOffset = Vector3(0.0f);
    p.inCar->offsetInTargetHeading = true;
    p.inCar->aimWithFollowRotation = true;
    p.inCar->lens.fieldOfView = 65.0f;

    // InCar2: low on the bonnet, looking down the road.
    p.bonnet = View(p.rig, "CamInCar2");
    p.bonnet->followOffset = Vector3(0.0f, 0.45f, 1.5f);
    p.bonnet->offsetInTargetHeading = true;
    {
        engine::CameraComposer& c = p.bonnet->AddComposer();
        c.trackedObjectOffset = Vector3(0.0f, 0.3f, 30.0f);
        c.horizontalDamping = c.verticalDamping = 0.0f;
        c.deadZoneWidth = c.deadZoneHeight = 0.0f;
    }

    // OutSide: high and far behind, the whole traffic ahead in view.
    p.outside = View(p.rig, "CamOutSide");
    p.outside->followOffset = Vector3(0.0f, 6.5f, -13.0f);
    p.outside->followDamping = 0.12f;
    {
        engine::CameraComposer& c = p.outside->AddComposer();
        c.trackedObjectOffset = Vector3(0.0f, 0.0f, 14.0f);
        c.horizontalDamping = c.verticalDamping = 0.3f;
    }

    // Dead: a dolly sweeping from behind the wreck round its left side, looking down
    // the road past it. The track is placed at the car when the crash happens.
    engine::GameObject* track = engine::GameObject::Create("DeadTrack");
    auto* path = track->AddComponent<engine::DollyPath>();
    path->waypoints = {Vector3(2.0f, 0.5f, -9.0f), Vector3(-5.0f, 0.8f, -5.0f), Vector3(-7.0f, 1.2f, 2.0f),
                       Vector3(-5.0f, 2.0f, 9.0f)};
    engine::GameObject* lookPoint = engine::GameObject::Create("DeadPointLookAt");
    p.crash = View(p.rig, "CamDead");
    p.crash->AddTrackedDolly().path = path;
    p.crash->lookAt = lookPoint->transform();

    // DestroyBot: watches the knocked car from beside it; no damping in slowed time.
    engine::GameObject* fakeBot = engine::GameObject::Create("FakeBotAnim");
    p.knockAway = View(p.rig, "CamDestroyBot");
    p.knockAway->follow = fakeBot->transform();
    p.knockAway->lookAt = fakeBot->transform();
    p.knockAway->followOffset = Vector3(5.0f, 2.5f, -7.0f);

    p.stateCamera->instructions = {{"Default", p.chase},  {"InCar", p.inCar}, {"InCar2", p.bonnet},
                                   {"OutSide", p.outside}, {"Dead", p.crash}, {"DestroyBot", p.knockAway}};
    p.stateCamera->defaultBlend = engine::CameraBlend::EaseInOut(0.4f);
    p.stateCamera->customBlends = {{"*", "DestroyBot", engine::CameraBlend::Cut()},
                                   {"DestroyBot", "*", engine::CameraBlend::Cut()},
                                   {"*", "Dead", engine::CameraBlend::EaseInOut(0.5f)}};

    p.blur = p.rig->AddComponent<CameraBlur>();
    p.controller = p.rig->AddComponent<CameraController>();
    p.controller->camBlurEffect = p.blur;
    p.controller->cameraBrain = p.stateCamera;
    p.controller->inCarCam = p.inCar;
    p.controller->inCarCam2 = p.bonnet;
    p.controller->outSideCam = p.outside;
    p.controller->deadTrack = track->transform();
    p.controller->introCam = p.crash->gameObject();
    p.controller->deadPointLookAt = lookPoint->transform();
    p.controller->fakeBotAnim = fakeBot->transform();
    if (mainCamera && !mainCamera->GetComponent<engine::CameraBrain>()) mainCamera->AddComponent<engine::CameraBrain>();
    return p;
}

} // namespace RaceCameraRig
