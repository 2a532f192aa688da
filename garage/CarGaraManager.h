#pragma once
// The dressing of one car template: where its paint, body kit, rims, tyres, plate and
// plate number go. Every car template carries one (garage, race and rival templates):
// the showroom dresses the car it shows and previews shop items on it, the race dresses
// the cars it spawns with their race paint. Missing pieces make their step do nothing.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MeshRenderer;
class Text;
class Transform;
} // namespace engine

namespace content {
struct CarParts;
} // namespace content

class CarModel;
class CargarageItem;
struct PlateModel;

class CarGaraManager : public engine::Component {
public:
    static constexpr std::string_view kPaintSlot = "paint";  // the material slot paint goes to
    static constexpr float kPaintCoat = 0.6f;                // the sheen of every paint (Material::fresnel)
    static constexpr size_t kPlateNumberLength = 6;          // code points the plate holds

    // -- set by the template -------------------------------------------------------------
    engine::Ref<engine::MeshRenderer> bodyInRenderer;  // inner body (cabin); optional
    engine::Ref<engine::MeshRenderer> bodyRenderer;    // outer body
    engine::Ref<CargarageItem> bodyKitParent;
    std::vector<engine::Ref<CargarageItem>> ListRim;
    std::vector<engine::Ref<CargarageItem>> listWheels;
    engine::Ref<CargarageItem> plateParent;
    engine::Ref<engine::Text> TextPlate;
    engine::Ref<engine::Transform> shadowFake;

    // Fills the fields from a procedurally assembled car: mounts become CargarageItems,
    // the body and cabin take the paint, a plate-number label goes beside the plate
    // mount. The assembly's stock spoiler is hidden: a car wears a kit only when one is
    // equipped. `wheelRadius` (m) scales the rim and tyre looks to this car's wheels.
    // Also makes sure the item looks are registered as templates.
    void Wire(const content::CarParts& parts, float wheelRadius);

    // Dresses the car from its equipped item ids through the data hub's catalogue: kit
    // (only for an id above 0), paint (race or garage look), rims, tyres, plate, and the
    // player's plate number. An id that matches no item leaves that part as it is.
    void LoadCarDataItems(CarModel* _carModel, bool _isRace);

    void OnCorlorChanged(const engine::MaterialPtr& _color);
    void OnBodyKitChanged(std::string_view _newBody);
    void OnRimChange(std::string_view _newRim);
    void OnWheelChange(std::string_view _newWheel);
    void OnPlateChange(const PlateModel* _newPlate);
    // Shows the number; cut to kPlateNumberLength code points (never inside a letter).
    void OnNumberChange(std::string_view _newNumber);
};
