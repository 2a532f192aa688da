/*
 * Registers spawn templates for the showroom cars and builds a car when one is requested. Register
 * turns each matching catalogue name into a factory that calls BuildGarageCar, which takes the
 * car's shape and meshes from a cache shared by all spawns of that name and adds the dressing
 * component and the physics body.
 */
#include "scenes/GarageCarTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "content/CarAssembly.h"
#include "content/CarBodies.h"
#include "content/CarMeshes.h"
#include "garage/CarGaraManager.h"
#include "garage/CarItemTemplates.h"
#include "scenes/TemplateNames.h"

#include <functional>
#include <map>
#include <string>

using namespace engine;
using namespace content;

namespace GarageCarTemplates {
namespace {

// Each catalogue car's own body, made once.
struct Style {
    CarShape shape;
    CarMeshSet meshes;
};

const Style& StyleFor(std::string_view templateName) {
    // The transparent comparator allows a lookup by string_view without making a string. Map nodes
    // do not move on insertion, so returned references stay valid while other cars are added.
    // There is no lock.
    static std::map<std::string, Style, std::less<>> styles;
    auto found = styles.find(templateName);
    if (found == styles.end()) {
        CarShape shape = CarBodies::ForCar(templateName);
        found = styles.emplace(std::string(templateName), Style{shape, CarMeshes::Build(shape)}).first;
    }
    return found->second;
}

} // namespace

GameObject* BuildGarageCar(std::string_view templateName, Transform* parent) {
    const Style& style = StyleFor(templateName);
    const CarShape& s = style.shape;
    GameObject* root = GameObject::Create(std::string(templateName), parent);
    CarParts look = CarAssembly::Build(s, style.meshes, CarLook::WithPaint(Color(0.6f, 0.6f, 0.62f)), "Look",
                                       root->transform());
    auto* gara = root->AddComponent<CarGaraManager>();
    // Gives the manager the parts just built, so the look has to exist first.
    gara->Wire(look, s.wheelRadius);

    // The body hops after an upgrade and settles back on the turntable floor.
    float height = s.groundClearance + s.bodyHeight + s.cabinHeight;
    auto* box = root->AddComponent<BoxCollider>();
    // Half the height up, so the box's underside lies at y = 0, the level of the root's origin.
    box->SetCenter(Vector3(0.0f, 0.5f * height, 0.0f));
    box->SetSize(Vector3(s.width, height, s.length));
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1200.0f);
    // The body can still move up and down but cannot tip over when it lands.
    body->SetConstraints(FreezeRotation);
    return root;
}

void Register() {
    CarItemTemplates::Register();
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (std::string_view name : TemplateNames::All()) {
        // Accepts names such as "Car_X_Garage". The HasTemplate test keeps a repeated call from
        // registering a car twice.
        if (!name.starts_with("Car_") || !name.ends_with("_Garage") || engine->HasTemplate(name)) continue;
        std::string n(name);
        // Captures an owned string, because the factory runs long after this loop's view has gone.
        engine->RegisterTemplate(n, [n](Transform* parent) { return BuildGarageCar(n, parent); });
    }
}

} // namespace GarageCarTemplates
