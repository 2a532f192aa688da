#include "scenes/RivalParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/world/AIVehicleInput.h"
#include "scenes/UiFactory.h"
#include "engine/ui/Image.h"
#include "screens/UIFakePlayer.h"

using engine::Vector3;

namespace RivalParts {
namespace {

constexpr float kSensorHeight = 0.85f;  // m: mid-height of the body, within a traffic car's box
constexpr float kSensorAhead = 0.25f;   // m in front of the body, so a cast never starts inside it
constexpr float kSensorSide = 0.7f;     // m either side of the centre line
constexpr float kTagHeight = 2.2f;      // m above the car's origin
constexpr float kTagScale = 0.006f;     // m per canvas unit: a 400-unit tag is 2.4 m wide
// m of straight sensing before the speed factor: about half a second of closing on slower
// traffic at race speed, so a pass can start before the gap is gone.
constexpr float kSensorLength = 14.0f;

engine::Transform* Sensor(const char* name, engine::Transform* parent, float x, float z) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(Vector3(x, kSensorHeight, z));
    return o->transform();
}

} // namespace

void Fit(engine::GameObject* car, AIVehicleInput* driver, float front) {
    if (!car || !driver) return;
    engine::Transform* t = car->transform();
    const float z = front + kSensorAhead;
    driver->midSensor = Sensor("MidSensor", t, 0.0f, z);
    driver->leftSensor = Sensor("LeftSensor", t, -kSensorSide, z);
    driver->rightSensor = Sensor("RightSensor", t, kSensorSide, z);
    driver->sensorLength = kSensorLength;

    engine::GameObject* tagObject = engine::GameObject::CreateWith<engine::RectTransform>("NameTag", t);
    auto* canvas = tagObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto* rect = engine::RectTransform::Of(tagObject->transform());
    rect->SetSizeDelta({400, 80});
    rect->SetLocalPosition(Vector3(0.0f, kTagHeight, 0.0f));
    rect->SetLocalScale(Vector3(kTagScale));
    auto* tag = tagObject->AddComponent<UIFakePlayer>();
    tag->canvas = canvas;
    tag->displayName = UiFactory::MakeLabel("Name", rect, "", 56, {300, 80}, {50, 0});
    tag->avatar = UiFactory::MakePanel("Flag", rect, engine::Color::white, {90, 60}, {-155, 0});
    driver->fakePlayer = tag;
}

} // namespace RivalParts
