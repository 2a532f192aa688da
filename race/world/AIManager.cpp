#include "race/world/AIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/world/AIController.h"
#include "vehicle/physics/VehicleController.h"

void AIManager::ClearCached() {
    for (auto& car : members)
        if (AIController* c = car.get()) engine::Destroy(c->gameObject());
    members.clear();
}

void AIManager::AddMember(int /*lane*/, AIController* car) { members.emplace_back(car); }

engine::Sequence AIManager::StartGame(KRT::VehicleController* player) {
    player_ = player;
    co_await engine::NextFrame();
}

void AIManager::BotManager() {
    KRT::VehicleController* player = player_.get();
    if (!player) return;
    float behind = player->transform()->position().z - 20.0f;
    // Passed cars leave for good, so an endless road keeps only the cars ahead.
    std::erase_if(members, [behind](const engine::Ref<AIController>& ref) {
        AIController* car = ref.get();
        if (!car) return true;
        if (car->transform()->position().z >= behind) return false;
        engine::Destroy(car->gameObject());
        return true;
    });
}
