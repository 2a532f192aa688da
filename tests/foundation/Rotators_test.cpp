/*
 * Spins objects by running the engine for a stretch of game time and compares the resulting
 * orientation with one worked out from speed and duration.
 */
#include "foundation/ui/BasicRotate.h"
#include "foundation/ui/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The axis is fixed when the object is created; the turn follows game time.
TEST(Rotators, SpinAboutTheirAxisAtTheirSpeedInGameTime) {
    Engine engine;
    struct Case {
        BasicRotate::RotateType type;
        Vector3 axis;
    };
    for (Case c : {Case{BasicRotate::RotateType::X, Vector3(1, 0, 0)}, Case{BasicRotate::RotateType::Y, Vector3(0, 1, 0)},
                   Case{BasicRotate::RotateType::Z, Vector3(0, 0, 1)}}) {
        GameObject* go = GameObject::Create("Spinner");
        // The object stays inactive until rotateType is set, so activation sees the chosen type;
        // rotation is then checked before a single frame has run.
        go->SetActive(false);
        auto* spin = go->AddComponent<BasicRotate>();
        spin->rotateType = c.type;
        spin->speed = 45;
        go->SetActive(true);
        EXPECT_EQ(spin->rotation, c.axis);
        engine.RunSeconds(1.0f, 50);
        Quaternion expected = Quat::AngleAxis(45, c.axis);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(Quat::Dot(go->transform()->localRotation(), expected)), 1.0f, 1e-4f);
    }

    GameObject* go = GameObject::Create("Turntable");
    go->transform()->SetEulerAngles(Vector3(0, 30, 0));
    go->AddComponent<Rotate>();
    engine.RunSeconds(0.5f, 50);
    // 30 + 100 * 0.5 = 80; the tolerance of 2.1 degrees equals 0.021 s of turning.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 80.0f, 2.1f);  // 100 degrees a second from 30
}

} // namespace
