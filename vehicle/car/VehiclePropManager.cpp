/*
 * Gathers a car's components in one place and passes the crash and revive calls on to them,
 * skipping those that are absent.
 */
#include "vehicle/car/VehiclePropManager.h"

#include "engine/physics/Rigidbody.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/RigidbodyPause.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

// References already set are kept, so calling this again only fills gaps.
void VehiclePropManager::LoadPop() {
    if (!vehicleController) vehicleController = GetComponent<KRT::VehicleController>();
    if (!rigidbodyPause) rigidbodyPause = GetComponent<KRT::RigidbodyPause>();
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody>();
    if (!vehicleNitro) vehicleNitro = GetComponent<VehicleNitro>();
    if (!vehicleAudio) vehicleAudio = GetComponent<KRT::VehicleAudio>();
    if (!vehicleCustomEffect) vehicleCustomEffect = GetComponent<VehicleCustomEffect>();
    if (!vehicleStandardInput) vehicleStandardInput = GetComponent<KRT::VehicleStandardInput>();
}

void VehiclePropManager::OnDead() {
    // Set before the driver is told, so the driver's own OnDead already runs with an immortal car.
    if (KRT::VehicleController* vc = vehicleController.get()) vc->isImmortal = true;
    if (KRT::VehicleStandardInput* driver = vehicleStandardInput.get()) driver->OnDead();
}

// Only lifts the immortality; the driver is not called here.
void VehiclePropManager::OnRevive() {
    if (KRT::VehicleController* vc = vehicleController.get()) vc->isImmortal = false;
}
