#include "race/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/core/GameRaceController.h"
#include "vehicle/physics/VehicleController.h"

using engine::Vector3;

engine::Sequence CameraController::StartGame(KRT::VehicleController* target, GameRaceController* race) {
    race_ = race;
    car_ = target ? target->transform() : nullptr;
    target_ = car_;
    currentState = CameraState::Default;
    Place(0);
    co_await engine::NextFrame();
}

void CameraController::SetNewTarget(engine::Transform* target) { target_ = target; }

void CameraController::ResetCameProp() { target_ = car_; }

void CameraController::SetCameraState(CameraState state, bool) { currentState = state; }

void CameraController::OnDestroyBot(Vector3, std::function<void()> done) {
    if (done) done();
}

void CameraController::LateUpdate() { Place(followSharpness); }

void CameraController::Place(float sharpness) {
    engine::Transform* t = target_.get();
    if (!t) return;
    // Follows along the road rather than the car's heading, so a spin does not swing the view.
    Vector3 p = t->position();
    Vector3 wanted = p + followOffset;
    Vector3 now = transform()->position();
    float k = sharpness > 0 ? 1.0f - std::exp(-sharpness * engine::Time::deltaTime()) : 1.0f;
    Vector3 placed = now + (wanted - now) * k;
    // Never fall behind by more than the offset's length again (a fast car).
    placed.z = std::max(placed.z, p.z + followOffset.z - 2.0f);
    transform()->SetPosition(placed);
    transform()->LookAt(p + Vector3(0.0f, 1.0f, lookAhead));
}
