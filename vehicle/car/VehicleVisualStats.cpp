#include "vehicle/car/VehicleVisualStats.h"

#include "engine/core/GameObject.h"

engine::Sequence VehicleVisualStats::FlickerEffect(bool fullTime) {
    const int hides = fullTime ? 5 : 2;
    for (int i = 0; i < hides; ++i) {
        if (engine::GameObject* b = body.get()) b->SetActive(false);
        co_await engine::Wait(0.25f);
        if (i + 1 == hides) break;
        if (engine::GameObject* b = body.get()) b->SetActive(true);
        co_await engine::Wait(0.25f);
    }
    if (engine::GameObject* b = body.get()) b->SetActive(true);
}
