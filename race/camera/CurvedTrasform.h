#pragma once
// Bends an object on the CPU the way the world's shader bends vertices, for things the
// shader does not reach (particles, name tags, flares): its local position becomes the
// one it started at plus curvature x d^2, d = |z - camera z| - CurvedWorld.Distance,
// where d > 0. While the bend is off it is left where its last update put it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CurvedWorld;

class CurvedTrasform : public engine::Component {
public:
    engine::Ref<CurvedWorld> curvedWorld;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vector3 originalPos{0.0f};  // local position at start
    float distance = 0;                 // m, the last computed bend distance

    void Start() override;
    void Update() override;
};
