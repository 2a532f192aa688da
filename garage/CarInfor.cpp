/*
 * Shows one car's name, class, stars, rental plays and four stats, the stats as numbers and bars.
 * SetCarInfo fills the whole panel and stores the four values. The Change methods then count a
 * single number from its stored value to the car's new one and tint its bar, and a timed sequence
 * clears the tint.
 */
#include "garage/CarInfor.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/app/TextExtension.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"

using namespace engine;

namespace {
const GameConfig& Config() {
    // Lets stats be worked out without a data hub; being static, it outlives the returned
    // reference.
    static const GameConfig defaults;
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig : defaults;
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

std::string Stat(float v) { return Format("{0:0.0}", v); }

// The slider's fill image: the first child of its second child.
Image* FillOf(Slider* slider) {
    // Relies on the slider's child order; with fewer than two children there is no fill and the
    // tint is skipped.
    if (!slider || slider->transform()->childCount() < 2) return nullptr;
    Transform* area = slider->transform()->GetChild(1);
    return area->childCount() > 0 ? area->GetChild(0)->GetComponent<Image>() : nullptr;
}

void SlideTo(const Ref<Slider>& s, float value) {
    if (Slider* slider = s.get()) {
        // Stops the previous slide first, or two tweens would write the same slider.
        TweenManager::KillTarget(slider);
        DOValue(slider, value, CarInfor::kSliderTime);
    }
}
} // namespace

void CarInfor::Start() {
    for (Slider* s : {speedSlider.get(), accelSlider.get(), handLingSlider.get(), nitroSlider.get()})
        if (s) s->SetValue(0);
}

void CarInfor::SetCarInfo(CarModel* car) {
    if (!car) return;
    const GameConfig& config = Config();
    // Owning a car overrides renting it, so the rental group is hidden then.
    bool renting = car->isRented && !car->isOwner;
    if (GameObject* group = rentGroup.get()) group->SetActive(renting);
    if (renting) SetText(rentCount, Format("{0} PLAYS", car->rentCount));
    SetText(name, car->name);
    SetText(rank, std::string("Class ") + ToString(car->carClass));
    currentSpeed = car->maxSpeed(config);
    currentAccel = car->acceleration(config);
    currentHandling = car->handling(config);
    currentNitro = car->nitro(config);
    ShowStatTexts();
    if (GameObject* stars = Star.get()) {
        Transform* t = stars->transform();
        // A car with 3 stars gets gold at 0 to 2 and silver at 3 and 4.
        for (int i = 0; i < 5 && i < t->childCount(); ++i)
            if (Image* img = t->GetChild(i)->GetComponent<Image>()) img->sprite = i < car->star ? goldStar : silverStar;
    }
    // The bars take a fraction: half of kSpeedFull slides to 0.5.
    SlideTo(speedSlider, currentSpeed / kSpeedFull);
    SlideTo(accelSlider, currentAccel / kAccelFull);
    SlideTo(handLingSlider, currentHandling / kHandlingFull);
    SlideTo(nitroSlider, currentNitro / kNitroFull);
}

void CarInfor::ShowStatTexts() {
    SetText(speed, Stat(currentSpeed));
    SetText(accel, Stat(currentAccel));
    SetText(handling, Stat(currentHandling));
    SetText(nitro, Stat(currentNitro));
}

// The bar changes colour only, not length. `shown` refers to the stored stat: it is the count's
// starting number, then takes the new value for the next change.
void CarInfor::ChangeStat(Text* text, Slider* slider, float& shown, float value) {
    if (text) TextExtension::DONumber(text, kCountTime, shown, value, nullptr);
    shown = value;
    if (Image* fill = FillOf(slider)) fill->color = upgradeColor;
    // An inactive panel runs no timed sequence, so the tint is removed at once instead.
    if (gameObject()->activeInHierarchy()) {
        StartSequence(ResetTint());
    } else {
        for (Slider* s : {speedSlider.get(), accelSlider.get(), handLingSlider.get(), nitroSlider.get()})
            if (Image* f = FillOf(s)) f->color = Color::white;
    }
}

Sequence CarInfor::ResetTint() {
    co_await Wait(kTintTime);
    for (Slider* s : {speedSlider.get(), accelSlider.get(), handLingSlider.get(), nitroSlider.get()})
        if (Image* fill = FillOf(s)) fill->color = Color::white;
    // Rewrites the numbers from the stored stats, so they end on the exact values.
    ShowStatTexts();
}

void CarInfor::ChangeSpeed(CarModel* car) {
    if (car) ChangeStat(speed.get(), speedSlider.get(), currentSpeed, car->maxSpeed(Config()));
}
void CarInfor::ChangeAccel(CarModel* car) {
    if (car) ChangeStat(accel.get(), accelSlider.get(), currentAccel, car->acceleration(Config()));
}
void CarInfor::ChangeHandling(CarModel* car) {
    if (car) ChangeStat(handling.get(), handLingSlider.get(), currentHandling, car->handling(Config()));
}
void CarInfor::ChangeNitro(CarModel* car) {
    if (car) ChangeStat(nitro.get(), nitroSlider.get(), currentNitro, car->nitro(Config()));
}

// Switches only the speed bar's object back on; values and colours stay as they are.
void CarInfor::backDefault() {
    if (Slider* s = speedSlider.get()) s->gameObject()->SetActive(true);
}
