/*
 * Gives the race scenes their ghost car. Register hands Build to the engine under kName, and Build
 * then makes the race car's look again and swaps its materials for see-through copies from
 * GhostOf. AddToScene registers the template first, so that the name is known before the manager
 * it creates could ask for a ghost, then puts the manager, recorder and replay on one object.
 */
#include "scenes/GhostCarTemplate.h"

#include <map>
#include <memory>

#include "content/CarAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "race/core/GhostManager.h"
#include "race/core/GhostRecord.h"
#include "race/core/GhostReplay.h"
#include "scenes/CarDemoScene.h"

using namespace engine;
using namespace content;

namespace GhostCarTemplate {
namespace {

constexpr float kAlpha = 0.45f;
const Color kTint{0.55f, 0.85f, 1.0f, 1.0f};

// A see-through, blue-tinted copy of a part's material, one per source so the ghost's
// parts still batch; a faint glow keeps it readable on a night road.
MaterialPtr GhostOf(const MaterialPtr& source, std::map<const Material*, MaterialPtr>& made) {
    // An empty material slot stays empty and makes no entry in the map.
    if (!source) return source;
    auto it = made.find(source.get());
    if (it != made.end()) return it->second;
    auto m = std::make_shared<Material>(*source);
    m->name = source->name + "_Ghost";
    m->renderMode = RenderMode::Transparent;
    // Each channel moves 60% of the way to the tint, so white paint's red goes from 1.0 to 0.73.
    // Alpha is scaled, not replaced, so parts that were already see-through, such as one at 0.5,
    // end fainter still at 0.225.
    m->color = Color(Mathf::Lerp(source->color.r, kTint.r, 0.6f), Mathf::Lerp(source->color.g, kTint.g, 0.6f),
                     Mathf::Lerp(source->color.b, kTint.b, 0.6f), source->color.a * kAlpha);
    m->emissionColor = Color(0.12f, 0.22f, 0.32f, 1.0f);
    made.emplace(source.get(), m);
    return m;
}

// Placed as the race car's root: its look sits where the race car's does on its springs.
GameObject* Build(Transform* parent) {
    GameObject* root = GameObject::Create(kName, parent);
    CarShape shape;
    shape.wheelRadius = CarDemo::kWheelRadius;
    shape.wheelbase = CarDemo::kWheelBase;
    // Built on the first call and shared by later ghosts; this works because the shape is the same
    // each time.
    static const CarMeshSet meshes = CarMeshes::Build(shape);
    CarParts look = CarAssembly::Build(shape, meshes, CarLook::WithPaint(kTint), "Look", root->transform());
    look.root->transform()->SetLocalPosition(Vector3(0.0f, -CarDemo::RestHeight(), 0.0f));
    if (look.shadow) look.shadow->gameObject()->SetActive(false);
    // Lives for one Build call, so parts share copies within a ghost but not between two ghosts.
    std::map<const Material*, MaterialPtr> made;
    for (MeshRenderer* r : look.root->GetComponentsInChildren<MeshRenderer>(true)) {
        std::vector<MaterialPtr> materials = r->sharedMaterials();
        for (MaterialPtr& m : materials) m = GhostOf(m, made);
        r->SetSharedMaterials(std::move(materials));
    }
    return root;
}

} // namespace

void Register() {
    Engine* engine = Engine::Current();
    if (engine && !engine->HasTemplate(kName)) engine->RegisterTemplate(kName, Build);
}

GhostManager* AddToScene() {
    Register();
    GameObject* object = GameObject::Create("GhostManager");
    auto* manager = object->AddComponent<GhostManager>();
    manager->recorder = object->AddComponent<GhostRecord>();
    manager->replay = object->AddComponent<GhostReplay>();
    manager->isPlay = false;
    return manager;
}

} // namespace GhostCarTemplate
