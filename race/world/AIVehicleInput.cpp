#include "race/world/AIVehicleInput.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "race/core/GameRaceController.h"

void AIVehicleInput::FixedUpdateDefault() {
    GameRaceController* race = gameRaceController.get();
    KRT::VehicleController* vc = target.get();
    if (!race || !race->_isRacing || !vc || isDead) return;
    if (!laneKnown) {
        laneX = transform()->position().x;
        laneKnown = true;
    }
    float off = transform()->position().x - laneX;
    float heading = engine::Quat::ToEuler(transform()->rotation()).y;
    if (heading > 180.0f) heading -= 360.0f;
    tempSteerInput = engine::Mathf::Clamp(-off * steerPerMetre - heading / 30.0f, -1.0f, 1.0f);
    tempthrottleInput = 1.0f;
    brakeInput = 0.0f;
    handbrakeInput = 0.0f;
    SetTargeInput();
}
