/*
 * Holds a fixed table of template names, hands out the whole list and tells whether a given name
 * is in it. Both answers come from the same constant array, so editing one string changes both.
 * Nothing is built or altered at run time.
 */
#include "scenes/TemplateNames.h"

#include <algorithm>

namespace TemplateNames {
namespace {

// Car_Onyx has no _AI entry, unlike the other eleven cars, so these names can't be produced by
// joining each car with three suffixes.
constexpr std::string_view kNames[] = {
    // Cars of the catalogue: raced, shown in the garage, driven as the rival.
    "Car_Sparrow_Race", "Car_Sparrow_Garage", "Car_Sparrow_AI",
    "Car_Marlin_Race", "Car_Marlin_Garage", "Car_Marlin_AI",
    "Car_Cinder_Race", "Car_Cinder_Garage", "Car_Cinder_AI",
    "Car_Nomad_Race", "Car_Nomad_Garage", "Car_Nomad_AI",
    "Car_Aurora_Race", "Car_Aurora_Garage", "Car_Aurora_AI",
    "Car_Bolt_Race", "Car_Bolt_Garage", "Car_Bolt_AI",
    "Car_Zephyr_Race", "Car_Zephyr_Garage", "Car_Zephyr_AI",
    "Car_Tempest_Race", "Car_Tempest_Garage", "Car_Tempest_AI",
    "Car_Halcyon_Race", "Car_Halcyon_Garage", "Car_Halcyon_AI",
    "Car_Vortex_Race", "Car_Vortex_Garage", "Car_Vortex_AI",
    "Car_Onyx_Race", "Car_Onyx_Garage",
    "Car_Phantom_Race", "Car_Phantom_Garage", "Car_Phantom_AI",
    // Licence plates.
    "Plate_01", "Plate_02", "Plate_03", "Plate_04", "Plate_05", "Plate_06",
    // Rims.
    "Rim_01", "Rim_02", "Rim_03", "Rim_04", "Rim_05", "Rim_06",
    "Rim_07", "Rim_08",
    // Tyres.
    "Tire_01", "Tire_02", "Tire_03", "Tire_04", "Tire_05", "Tire_06",
    "Tire_07", "Tire_08",
    // Body kits.
    "BodyKit_01", "BodyKit_02", "BodyKit_03", "BodyKit_04", "BodyKit_05", "BodyKit_06",
    // Traffic cars, then the event's own.
    "Bot_Sedan_01", "Bot_Sedan_02", "Bot_Compact_01", "Bot_Compact_02", "Bot_Van_01",
    "Bot_Truck_01", "Bot_Turn_01", "Bot_Turn_02", "Bot_Bus_01", "Bot_Taxi_01",
    "Bot_Event_A_01", "Bot_Event_B_01", "Bot_Event_C_01", "Bot_Event_Turn_01", "Bot_Event_Random_01",
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const std::string_view> All() { return kNames; }

// A linear search for an exact, case-sensitive match: "Rim_08" is found, while "Rim_8" and an
// empty name are not.
bool IsKnown(std::string_view name) {
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

} // namespace TemplateNames
