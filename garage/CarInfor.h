#pragma once
// The garage's stats panel (also the event car picker's): the car's name and class, five
// stars, the four stats as numbers and sliders, and the races left on a rental. A stat
// that an item or an upgrade changed counts to its new value, its slider's fill tinted
// for half a second; the sliders themselves move only with the next SetCarInfo.
// Each slider's fill image is the first child of the slider's second child.
// Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine
class CarModel;

class CarInfor : public engine::Component {
public:
    // The stat each slider shows full.
    static constexpr float kSpeedFull = 300, kAccelFull = 100, kHandlingFull = 120, kNitroFull = 150;
    static constexpr float kSliderTime = 0.8f;  // s
    static constexpr float kCountTime = 0.4f;   // s
    static constexpr float kTintTime = 0.5f;    // s the changed stat stays tinted

    engine::Ref<engine::Text> name, rank;
    engine::Ref<engine::Text> speed, accel, handling, nitro;
    engine::Ref<engine::Slider> speedSlider, accelSlider, handLingSlider, nitroSlider;
    engine::Ref<engine::GameObject> Star;  // its first five children are the star images
    engine::SpritePtr goldStar, silverStar;
    float currentSpeed = 0, currentAccel = 0, currentHandling = 0, currentNitro = 0;
    engine::Color upgradeColor{0.0f, 0.7647059f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> rentGroup;
    engine::Ref<engine::Text> rentCount;

    void Start() override;

    void SetCarInfo(CarModel* car);
    void ChangeSpeed(CarModel* car);
    void ChangeAccel(CarModel* car);
    void ChangeHandling(CarModel* car);
    void ChangeNitro(CarModel* car);
    void backDefault();

private:
    void ChangeStat(engine::Text* text, engine::Slider* slider, float& shown, float value);
    void ShowStatTexts();
    engine::Sequence ResetTint();
};
