/*
 * Runs the showroom's car, camera and sky. The public handlers look up the live instance and do
 * nothing without one. OnSelectCar records the car and queues SwapCar, which replaces the model
 * and refreshes the handles to its dressing, body and shadow; the preview handlers and the hop
 * work through those handles. OnChangeCam chooses an anchor, a field of view and a mount pose for
 * a view, then leaves the movement to moveCam and moveCar.
 */
#include "garage/GarageControler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Device.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/ColorModel.h"
#include "foundation/data/PlateModel.h"
#include "foundation/data/RimModel.h"
#include "foundation/data/SpoilerModel.h"
#include "foundation/data/TireModel.h"
#include "garage/CarGaraManager.h"

using namespace engine;

namespace {
constexpr const char* kTag = "[GarageControler] ";
constexpr float kTabletWheelFov = 31.0f, kTabletPlateFov = 29.0f, kTabletBodyFov = 40.0f;  // deg
constexpr float kPlateYaw = -136.49f;                                                       // deg

// An effect that is unset or already gone is skipped silently.
void Play(const Ref<ParticleSystem>& effect) {
    if (ParticleSystem* p = effect.get()) p->Play();
}
} // namespace

GarageControler* GarageControler::Live() { return Instance(); }

void GarageControler::Start() {
    // OnChangeSkybox ignores a request for the state it is already in, so the flag must start
    // false for the normal sky to be applied.
    currentSkyboxState = false;
    OnChangeSkybox(true);
}

bool GarageControler::IsTablet(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return false;
    // 1920 x 1080 gives 1.7778 + 0.001, which is not below 16/9, so it counts as a phone; 2048 x
    // 1536 gives 1.334 and is a tablet. The small margin keeps rounding from turning an exact 16:9
    // screen into a tablet.
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) + 0.001f < kTabletAspect;
}

void GarageControler::OnChangeSkybox(bool _isDefault) {
    GarageControler* g = Live();
    if (!g || g->skyBoxMaterials.size() < 2 || _isDefault == g->currentSkyboxState) return;
    if (GameObject* mesh = g->garaMesh.get()) mesh->SetActive(_isDefault);
    g->currentSkyboxState = _isDefault;
    // The sky is a global render setting, so it is written only while the garage is the active
    // scene, leaving another scene's sky alone.
    if (SceneManager::GetActiveScene().name() == "gara")
        RenderSettings::skybox = g->skyBoxMaterials[_isDefault ? 0 : 1];
}

void GarageControler::OnSelectCar(CarModel* carModel) {
    GarageControler* g = Live();
    if (!g || !carModel) return;
    g->currentCar = carModel;
    g->OnSelectCarParticle();
    // The swap waits for the next update; by then the garage scene may have gone (Race
    // was pressed), so the queued step holds only a weak handle and a copy of the name.
    MainThreadDispatcher::Enqueue([self = Ref<GarageControler>(g), garageTemplate = carModel->carGarage] {
        if (GarageControler* live = self.get()) live->SwapCar(garageTemplate);
    });
}

void GarageControler::SwapCar(std::string garageTemplate) {
    if (GameObject* old = CarObject.get()) Destroy(old);
    // The shadow was moved from the car to the mount when that car was shown, so destroying the
    // car does not remove it.
    if (Transform* shadow = curShadow.get()) Destroy(shadow->gameObject());
    // The handles are cleared before the early returns below, so after a failed swap the previews
    // and the hop find no car instead of the old one.
    curShadow = nullptr;
    CarObject = nullptr;
    curRigidCar = nullptr;
    Car = nullptr;

    Transform* mount = CarPos.get();
    if (!mount) {
        Log::Warning(std::string(kTag) + "no car mount; '" + garageTemplate + "' is not shown");
        return;
    }
    GameObject* car = Instantiate(garageTemplate, mount);
    if (!car) return;  // the unknown template is logged by Instantiate
    CarObject = car;
    Car = car->GetComponent<CarGaraManager>();
    curRigidCar = car->GetComponent<Rigidbody>();
    // A class SS car gets the second sky and no fake shadow. Without a current car the ordinary
    // look is used.
    bool superClass = currentCar && currentCar->carClass == CarClass::SS;
    if (CarGaraManager* dress = Car.get()) {
        curShadow = dress->shadowFake;
        dress->LoadCarDataItems(currentCar, false);
    }
    if (Transform* shadow = curShadow.get()) {
        // Under the mount the shadow still turns with the car from view to view, but stays down
        // when the car's own body hops. Passing true keeps its world placement through the move.
        shadow->SetParent(mount, true);
        shadow->gameObject()->SetActive(!superClass);
    }
    OnChangeSkybox(!superClass);
}

namespace {
// The dressing of the car on show, or null (no showroom, no car, or no dressing).
CarGaraManager* ShownCar() {
    // Until a queued swap has run, this is still the outgoing car, so a preview made in between
    // dresses that one.
    GarageControler* g = GarageControler::Instance();
    return g ? g->Car.get() : nullptr;
}
} // namespace

// This and the other preview handlers change only the model on show; they do not write the choice
// to currentCar. A null item is ignored.
void GarageControler::OnSelectColor(const ColorModel* color) {
    if (CarGaraManager* car = ShownCar(); car && color) car->OnCorlorChanged(color->materialList1);
}
void GarageControler::OnSelectBody(const SpoilerModel* body) {
    if (CarGaraManager* car = ShownCar(); car && body) car->OnBodyKitChanged(body->bodyKit);
}
void GarageControler::OnSelectRim(const RimModel* rim) {
    if (CarGaraManager* car = ShownCar(); car && rim) car->OnRimChange(rim->rim);
}
void GarageControler::OnSelectWheel(const TireModel* wheel) {
    if (CarGaraManager* car = ShownCar(); car && wheel) car->OnWheelChange(wheel->wheel);
}
void GarageControler::OnSelectPlate(const PlateModel* plate) {
    if (CarGaraManager* car = ShownCar(); car && plate) car->OnPlateChange(plate);
}
void GarageControler::OnInputNumber(std::string_view text) {
    if (CarGaraManager* car = ShownCar(); car && !text.empty()) car->OnNumberChange(text);
}

// A list that is too short is logged, while an entry whose transform is unset or gone gives null
// without a message. Either way moveCam leaves the camera where it is.
Transform* GarageControler::Anchor(const std::vector<Ref<Transform>>& list, size_t index, const char* listName) {
    if (index < list.size()) return list[index].get();
    Log::Warning(std::string(kTag) + listName + "[" + std::to_string(index) + "] is not set; the camera stays");
    return nullptr;
}

void GarageControler::OnChangeCam(UIGarageList UI) {
    GarageControler* g = Live();
    int view = static_cast<int>(UI);
    if (!g || view < 0 || view > 5) return;
    bool tablet = IsTablet(Device::screenWidth(), Device::screenHeight());
    Transform* anchor = nullptr;
    float fov = -1.0f;  // below 0: unchanged
    // Views that set no pose turn the mount back to zero, so leaving the plate view undoes its
    // -136.49 degree turn.
    Vector3 mountPose(0.0f);
    switch (UI) {
        case UIGarageList::Garage:
        case UIGarageList::ColorShop:
            anchor = Anchor(g->phone, 0, "phone");
            fov = g->nomalCam;
            break;
        case UIGarageList::WheelShop:
            anchor = tablet ? Anchor(g->ipad, 0, "ipad") : Anchor(g->phone, 1, "phone");
            fov = tablet ? kTabletWheelFov : g->nomalCam;
            break;
        case UIGarageList::PlateShop:
            anchor = tablet ? Anchor(g->ipad, 2, "ipad") : Anchor(g->phone, 2, "phone");
            fov = tablet ? kTabletPlateFov : g->zoomCam;
            mountPose = Vector3(0.0f, kPlateYaw, 0.0f);
            break;
        case UIGarageList::BodyShop:
            // The two lists are ordered differently: the body kit is ipad[1] but phone[3].
            anchor = tablet ? Anchor(g->ipad, 1, "ipad") : Anchor(g->phone, 3, "phone");
            fov = tablet ? kTabletBodyFov : g->bodyCam;
            mountPose = g->numberRotation;
            break;
        // Sets no field of view, so the last one stays: coming from the plate view on a phone, the
        // camera keeps zoomCam, 27 degrees by default.
        case UIGarageList::Upgrade:
            anchor = Anchor(g->phone, 0, "phone");
            break;
    }
    g->moveCam(anchor);
    g->moveCar(mountPose);
    // The field of view jumps at once while the camera glides for half a second, and it changes
    // even when the anchor is missing.
    if (Camera* cam = g->camera.get(); cam && fov >= 0.0f) cam->fieldOfView = fov;
}

void GarageControler::moveCam(Transform* anchor) {
    Camera* cam = camera.get();
    if (!anchor || !cam) return;
    Transform* t = cam->transform();
    DOKill(t);  // a newer pose wins over one still on its way
    DOMove(t, anchor->position(), kCamMoveTime);
    DORotateQuaternion(t, anchor->rotation(), kCamMoveTime);
}

void GarageControler::moveCar(Vector3 carPos) {
    if (Transform* mount = CarPos.get()) DOLocalRotate(mount, carPos, kCarTurnTime, RotateMode::Fast);
}

void GarageControler::OnSelectCarParticle() {
    if (GarageControler* g = Live()) Play(g->selectCar);
}
void GarageControler::OnUnlockCar() {
    if (GarageControler* g = Live()) Play(g->unlockCarParticle);
}
void GarageControler::OnUpgardeSuccess() {
    if (GarageControler* g = Live()) Play(g->upgradePaticle);
}
void GarageControler::OnBuyItem() {
    if (GarageControler* g = Live()) Play(g->buyItem);
}

void GarageControler::UpgradeSuccess() {
    GarageControler* g = Live();
    if (!g) return;
    // A velocity change does not depend on mass, so heavy and light cars hop alike.
    if (Rigidbody* body = g->curRigidCar.get()) body->AddForce(Vector3(1.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
}
