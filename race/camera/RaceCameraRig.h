#pragma once
// The race scene's camera rig, as the scene data would hold it: the rig object with its
// animator (the six view states), state-driven camera, CameraController and CameraBlur;
// one child virtual camera per view; the crash shot's dolly track and look-at point; the
// knock-away watch point; and a brain on the main camera. Cuts into and out of the
// knock-away view (a blend in slowed time would take minutes), short blends elsewhere.
namespace engine {
class Animator;
class GameObject;
class StateDrivenCamera;
class VirtualCamera;
} // namespace engine
class CameraBlur;
class CameraController;

namespace RaceCameraRig {

struct Parts {
    engine::GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    engine::StateDrivenCamera* stateCamera = nullptr;
    engine::Animator* animator = nullptr;
    CameraBlur* blur = nullptr;
    engine::VirtualCamera* chase = nullptr;       // Default
    engine::VirtualCamera* inCar = nullptr;       // InCar
    engine::VirtualCamera* bonnet = nullptr;      // InCar2
    engine::VirtualCamera* outside = nullptr;     // OutSide
    engine::VirtualCamera* crash = nullptr;       // Dead, on the dolly
    engine::VirtualCamera* knockAway = nullptr;   // DestroyBot
};

// Builds the rig in the scene being built; `mainCamera` (may be null) gets the brain.
Parts Build(engine::GameObject* mainCamera);

} // namespace RaceCameraRig
