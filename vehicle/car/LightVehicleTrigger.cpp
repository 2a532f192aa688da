/*
 * Passes this trigger's isOn to the visual stats found from an entering collider tagged as a car,
 * ignoring others.
 */
#include "vehicle/car/LightVehicleTrigger.h"

#include "engine/physics/Collider.h"
#include "vehicle/car/VehicleVisualStats.h"

void LightVehicleTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other || !(other->CompareTag("Player") || other->CompareTag("AIPlayer"))) return;
    if (VehicleVisualStats* visual = other->GetComponentInParent<VehicleVisualStats>()) visual->onTunnel = isOn;
}
