#pragma once
// The in-race lesson overlay on the HUD. The HUD raises its lesson flag, activates the
// overlay and opens one lesson; the overlay freezes the race (time scale 0), points at
// the control to use (the hand over the steering button on the lesson car's side, the
// nitro or the gas button) or, for tilt steering, shows the tilt icon, marks the car and
// shows the lesson text. The tap on the hand (for tilt players also a tilt toward the car
// after the first second, or 6 s of real time) restores time, hands the lesson to the
// race (the car then drives itself) and saves the lesson as done.
//
// Every part is optional: a missing one skips only its own effect. Main thread only; at
// time scale 0 only its unscaled timer and the hand's tap run.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "foundation/data/TutorialID.h"

#include <string>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine
class DataManager;
class UIIngameController;

class TutorialIngameManager : public engine::Component {
public:
    static constexpr float kBackgroundAlpha = 0.7f;
    static constexpr float kFadeOutTime = 0.5f;      // s, after the tap
    static constexpr float kAutoContinueTime = 6.0f;  // s of real time, tilt steering
    static constexpr float kTiltGraceTime = 1.0f;     // s of real time before a tilt counts
    static constexpr float kTiltThreshold = 0.2f;     // g along x, toward the car

    engine::Ref<UIIngameController> uIIngameController;  // found above the overlay when unset
    engine::Ref<engine::Button> handFocus;                // its animator has "tiltLeft" and "tiltRight"
    engine::Ref<engine::Image> backGround;
    engine::Ref<engine::RectTransform> targetAnim;  // the marker over the lesson car
    engine::Ref<engine::Canvas> m_canvas;           // found above the overlay when unset
    engine::Ref<engine::Text> description;
    engine::Ref<engine::GameObject> tiltIcon;
    engine::Ref<DataManager> dataManager;
    TutorialID tutorialID = TutorialID::None;
    engine::Tween _tween;  // the tilt lesson's auto-continue

    void Awake() override;

    void StartTutorialDestroyBot(bool isLeft, engine::RectTransform* targetBtn, engine::Transform* target);
    void StartTutorialUseNitro(engine::RectTransform* targetNitro, engine::Transform* target);
    void StartTutorialPlayerDead(engine::RectTransform* targetBtn, engine::Transform* target);
    // The hand's tap; also run by the auto-continue and the tilt check.
    void OnClick();

    // The lesson text as shown.
    static std::string LessonText(TutorialID id);
    // The marker's lift over the lesson car's position, m.
    static engine::Vector3 MarkerOffset(TutorialID id);

private:
    void Open(TutorialID id, engine::Transform* target);
    void PointAt(engine::RectTransform* button);
    void SetHandShown(bool on);
    void StartTiltLesson(bool isLeft);
    void CheckTilt();

    float openedAt_ = 0;  // realtime
    bool tiltLeft_ = false;
};
