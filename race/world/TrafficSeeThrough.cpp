/*
 * Compares the world boxes of traffic cars with a clearance box around the player, once per frame.
 * LateUpdate first restores faded cars that no longer overlap it, then, while the player is
 * immortal, fades those that do. Fade stores a car's original material lists in swapped_ and
 * Restore puts them back from there, so an entry must stay for as long as its car is faded.
 * copies_ keeps the see-through materials for reuse.
 */
#include "race/world/TrafficSeeThrough.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "vehicle/physics/VehicleController.h"

using engine::Bounds;
using engine::MaterialPtr;

namespace {

// The world box of the collider on `object`; false when it has none.
bool BoxOf(const engine::GameObject* object, Bounds& out) {
    const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    out = Bounds(box->center(), box->size()).Transformed(box->transform()->localToWorldMatrix());
    return true;
}

} // namespace

void TrafficSeeThrough::Awake() {
    if (!aiManager) aiManager = GetComponent<AIManager>();
}

bool TrafficSeeThrough::PlayerClearance(Bounds& out) const {
    const AIManager* manager = aiManager.get();
    const KRT::VehicleController* player = manager ? manager->player.get() : nullptr;
    if (!player || !BoxOf(player->gameObject(), out)) return false;
    // Behind the car is towards lower z: that side reaches 7.3 m out, the others 0.3 m.
    engine::Vector3 min = out.min() - engine::Vector3(kMargin, kMargin, kMargin + kClearBehind);
    engine::Vector3 max = out.max() + engine::Vector3(kMargin);
    out = Bounds::FromMinMax(min, max);
    return true;
}

bool TrafficSeeThrough::IsSeeThrough(const AIController* car) const {
    return std::any_of(swapped_.begin(), swapped_.end(), [car](const Swapped& s) { return s.car.get() == car; });
}

void TrafficSeeThrough::LateUpdate() {
    const AIManager* manager = aiManager.get();
    const KRT::VehicleController* player = manager ? manager->player.get() : nullptr;
    Bounds clear;
    bool haveClearance = PlayerClearance(clear);
    // False also for a car that is switched off or has no box, and for every car once the player
    // is missing, so the loop below gives those their materials back.
    auto hides = [&](const AIController* car) {
        Bounds b;
        return haveClearance && car && car->gameObject()->activeInHierarchy() && BoxOf(car->gameObject(), b) &&
               b.Intersects(clear);
    };

    // Cars clear of the player (or gone back to the pool) are drawn solid again.
    for (auto it = swapped_.begin(); it != swapped_.end();) {
        if (!hides(it->car.get())) {
            Restore(*it);
            it = swapped_.erase(it);
        } else {
            ++it;
        }
    }
    // The end of immortality stops new fades only; the loop above has to run before this return so
    // that cars already faded are still released.
    if (!player || !player->isImmortal || !haveClearance) return;
    for (const auto& [lane, cars] : manager->aiControllers)
        for (const engine::Ref<AIController>& ref : cars) {
            AIController* car = ref.get();
            // Fading a faded car again would record the copies as its originals and leave it
            // see-through after both entries are restored.
            if (hides(car) && !IsSeeThrough(car)) Fade(car);
        }
}

void TrafficSeeThrough::OnDestroy() {
    // The renderers belong to the cars, so copies left on them could stay in use after this
    // component is gone.
    for (Swapped& s : swapped_) Restore(s);
    swapped_.clear();
}

MaterialPtr TrafficSeeThrough::SeeThrough(const MaterialPtr& source) {
    if (!source || source->renderMode != engine::RenderMode::Opaque) return source;
    // A reference into the map, so filling it below stores the copy for later cars with the same
    // source.
    MaterialPtr& copy = copies_[source];
    if (!copy) {
        copy = std::make_shared<engine::Material>(*source);
        copy->name += " (see-through)";
        copy->renderMode = engine::RenderMode::Transparent;
        copy->color.a *= kAlpha;
    }
    return copy;
}

void TrafficSeeThrough::Fade(AIController* car) {
    Swapped s;
    s.car = car;
    for (engine::MeshRenderer* r : car->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::vector<MaterialPtr> faded;
        for (const MaterialPtr& m : r->sharedMaterials()) faded.push_back(SeeThrough(m));
        s.originals.emplace_back(r, r->sharedMaterials());
        r->SetSharedMaterials(std::move(faded));
    }
    swapped_.push_back(std::move(s));
}

void TrafficSeeThrough::Restore(Swapped& s) {
    for (auto& [ref, materials] : s.originals)
        if (engine::MeshRenderer* r = ref.get()) r->SetSharedMaterials(materials);
    s.originals.clear();
}
