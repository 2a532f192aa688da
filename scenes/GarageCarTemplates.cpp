#include "scenes/GarageCarTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "content/CarAssembly.h"
#include "content/CarMeshes.h"
#include "garage/CarGaraManager.h"
#include "garage/CarItemTemplates.h"
#include "scenes/TemplateNames.h"

#include <array>
#include <functional>
#include <string>

using namespace engine;
using namespace content;

namespace GarageCarTemplates {
namespace {

// A few body styles, so the list does not show one car in many paints.
struct Style {
    CarShape shape;
    CarMeshSet meshes;
};

const std::array<Style, 3>& Styles() {
    static const std::array<Style, 3> styles = [] {
        std::array<CarShape, 3> shapes{};
        shapes[1].length = 4.6f;  // a long coupe
        shapes[1].bodyHeight = 0.56f;
        shapes[1].cabinLength = 1.9f;
        shapes[1].cabinHeight = 0.48f;
        shapes[2].length = 4.5f;  // a low, wide supercar
        shapes[2].width = 1.95f;
        shapes[2].bodyHeight = 0.5f;
        shapes[2].groundClearance = 0.16f;
        shapes[2].cabinLength = 1.7f;
        shapes[2].cabinHeight = 0.42f;
        shapes[2].cabinOffset = -0.1f;
        std::array<Style, 3> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = Style{shapes[i], CarMeshes::Build(shapes[i])};
        return out;
    }();
    return styles;
}

} // namespace

GameObject* BuildGarageCar(std::string_view templateName, Transform* parent) {
    const Style& style = Styles()[std::hash<std::string_view>{}(templateName) % Styles().size()];
    const CarShape& s = style.shape;
    GameObject* root = GameObject::Create(std::string(templateName), parent);
    CarParts look = CarAssembly::Build(s, style.meshes, CarLook::WithPaint(Color(0.6f, 0.6f, 0.62f)), "Look",
                                       root->transform());
    auto* gara = root->AddComponent<CarGaraManager>();
    gara->Wire(look, s.wheelRadius);

    // The body hops after an upgrade and settles back on the turntable floor.
    float height = s.groundClearance + s.bodyHeight + s.cabinHeight;
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter(Vector3(0.0f, 0.5f * height, 0.0f));
    box->SetSize(Vector3(s.width, height, s.length));
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1200.0f);
    body->SetConstraints(FreezeRotation);
    return root;
}

void Register() {
    CarItemTemplates::Register();
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (std::string_view name : TemplateNames::All()) {
        if (!name.starts_with("Car_") || !name.ends_with("_Garage") || engine->HasTemplate(name)) continue;
        std::string n(name);
        engine->RegisterTemplate(n, [n](Transform* parent) { return BuildGarageCar(n, parent); });
    }
}

} // namespace GarageCarTemplates
