#pragma once
// Tween shortcuts on a Transform, in the familiar per-object style. Each targets the
// transform (so it dies with it and DOKill(transform) stops it) and reads its start when
// it starts. One-axis moves change only their axis and leave the others live.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"  // DOKill, DOComplete

namespace engine {

enum class RotateMode {
    Fast,           // each Euler angle the short way round (never more than 180 degrees)
    FastBeyond360,  // the Euler angles run to the values as given (360 is a full turn)
};

enum class ShakeRandomness {
    Full,      // each swing heads back across the start, turned by up to `randomness`
    Harmonic,  // the same within a quarter of it, so the swings alternate evenly
};

Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

Tween DOScale(Transform* t, Vector3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);  // uniform

// Euler angles in degrees. For an endless spin of 360 degrees a second about z:
// DOLocalRotate(t, {0, 0, -360}, 1, RotateMode::FastBeyond360)
//     .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental)
Tween DORotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion to, float duration);  // shortest path
Tween DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration);

// Punches swing the value out by `punch` and back `vibrato` times (half swings), each
// swing back reaching `elasticity` (0..1) of the swing out, fading to exactly the start.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vector3 punchEuler, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes jump `vibrato` times a second to random offsets up to `strength` (per axis),
// fading out when asked, and end exactly at the start. `randomness` in degrees (0..180).
struct ShakeSettings {
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;  // whole units (positions only)
    bool fadeOut = true;
    ShakeRandomness mode = ShakeRandomness::Full;
};
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, ShakeSettings settings = {});
Tween DOShakePosition(Transform* t, float duration, float strength, ShakeSettings settings = {});
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, ShakeSettings settings = {});
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, ShakeSettings settings = {});

// For shortcuts on other types (a UI position, an audio volume): a punch or shake of a
// Vector3 value through a getter and setter, targeting `target`.
Tween PunchVector(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  Vector3 punch, float duration, int vibrato, float elasticity);
Tween ShakeVector(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  float duration, Vector3 strength, const ShakeSettings& settings);

} // namespace engine
