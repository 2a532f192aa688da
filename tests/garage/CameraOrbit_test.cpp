// The orbit helper eases its camera's lens toward its own field of view; drags reach it
// through the UI area and never move the camera.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "garage/PK_CameraOrbit.h"
#include "garage/UIDrag.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace engine;

TEST(CameraOrbit, TheLensEasesTowardTheOrbitFieldOfViewAndDragsLeaveThePlacement) {
    Engine engine;
    GameObject* camObject = GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 25.4f;
    camObject->transform()->SetPosition(Vector3(1, 2, 3));
    auto* orbit = camObject->AddComponent<PK_CameraOrbit>();
    auto* area = GameObject::Create("DragArea")->AddComponent<UIDrag>();
    area->mainCam = orbit;

    engine.RunFrames(1);
    // One frame: fov += (40 - fov) * 2 * dt.
    EXPECT_NEAR(cam->fieldOfView, 25.4f + (40.0f - 25.4f) * 2.0f / 60.0f, 1e-3f);
    PointerEventData drag;
    drag.delta = Vector2(40, -20);
    orbit->orbitResetTimer = 1.5f;
    area->OnDrag(drag);
    EXPECT_FLOAT_EQ(orbit->orbitY, 2.0f);
    EXPECT_FLOAT_EQ(orbit->orbitX, 26.0f);
    EXPECT_FLOAT_EQ(orbit->orbitResetTimer, 0.0f);
    engine.RunSeconds(3.0f);
    EXPECT_NEAR(cam->fieldOfView, 40.0f, 0.1f);
    EXPECT_FLOAT_EQ(orbit->orbitX, 25.0f) << "reset every frame";
    EXPECT_EQ(camObject->transform()->position(), Vector3(1, 2, 3));
}
