#pragma once
// The showroom: owns the garage scene "gara" and dies with it. It spawns the car the
// garage shows from its garage template under the mount CarPos, dresses it, poses the
// camera and the mount per garage view (phone and tablet anchors), previews shop items
// on the car, switches the sky for class SS cars, plays the feedback effects and makes
// the car hop after an upgrade.
//
// Callers live in the main scene and outlive it: they reach it through Instance() and
// get nothing while a race scene is loaded. The car swap runs on the next main-thread
// update and does nothing once the showroom is gone. Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "foundation/app/StaticInstance.h"
#include "garage/UIGarageList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace engine

class CarGaraManager;
class CarModel;
struct ColorModel;
struct PlateModel;
struct RimModel;
struct SpoilerModel;
struct TireModel;

class GarageControler : public Singleton<GarageControler> {
public:
    static constexpr float kTabletAspect = 16.0f / 9.0f;  // narrower screens are tablets
    static constexpr float kCamMoveTime = 0.5f;           // s
    static constexpr float kCarTurnTime = 0.6f;           // s

    // -- scene data -------------------------------------------------------------------------
    std::vector<engine::MaterialPtr> skyBoxMaterials;  // [0] normal sky, [1] sky for class SS
    engine::Ref<engine::GameObject> garaMesh;          // shown only under the normal sky
    bool currentSkyboxState = false;                   // true while the normal sky is on
    engine::Ref<engine::Rigidbody> curRigidCar;
    engine::Ref<engine::Transform> curShadow;
    float nomalCam = 25.4f, zoomCam = 27.0f, bodyCam = 35.5f;  // deg, phone fields of view
    engine::Vector3 numberRotation{0.0f, 180.0f, 0.0f};        // mount Euler angles, body-kit view
    engine::Ref<engine::GameObject> CarObject;
    engine::Ref<CarGaraManager> Car;
    engine::Ref<engine::Transform> CarPos;
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::Transform>> phone;  // main/colour/upgrade, wheel, plate, body kit
    std::vector<engine::Ref<engine::Transform>> ipad;   // wheel, body kit, plate
    engine::Ref<engine::ParticleSystem> unlockCarParticle, selectCar, upgradePaticle, buyItem;
    CarModel* currentCar = nullptr;  // the car last asked for (an entry of the data hub)

    void Start() override;

    void OnChangeSkybox(bool _isDefault);
    // Shows a car: the select effect at once, the swap and dressing on the next update.
    void OnSelectCar(CarModel* carModel);
    void OnSelectColor(const ColorModel* color);
    void OnSelectBody(const SpoilerModel* body);
    void OnSelectRim(const RimModel* rim);
    void OnSelectWheel(const TireModel* wheel);
    void OnSelectPlate(const PlateModel* plate);
    void OnInputNumber(std::string_view text);
    // Camera anchor, field of view and mount pose of a view; values above 5 do nothing.
    void OnChangeCam(UIGarageList UI);
    void moveCam(engine::Transform* anchor);
    void moveCar(engine::Vector3 carPos);
    void OnSelectCarParticle();
    void OnUnlockCar();
    void OnUpgardeSuccess();
    void OnBuyItem();
    // The hop after an upgrade: a velocity change of (1, 1, 0) on the car's body.
    void UpgradeSuccess();

    // (float)width / height + 0.001 < 16/9.
    static bool IsTablet(int screenWidth, int screenHeight);

private:
    static GarageControler* Live();
    void SwapCar(std::string garageTemplate);
    static engine::Transform* Anchor(const std::vector<engine::Ref<engine::Transform>>& list, size_t index,
                                     const char* listName);
};
