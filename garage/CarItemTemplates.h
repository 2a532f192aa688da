#pragma once
// The looks of the customisation items as templates, under the names the catalogue
// uses ("Rim_01".., "Tire_01".., "BodyKit_01".., "Plate_01"..): each builds one item at
// its mount's origin. Rims and tyres are made for wheels of kWheelRadius; a car with
// other wheels scales its mounts. Main thread only.
#include "engine/core/Color.h"

#include <string_view>

namespace CarItemTemplates {

inline constexpr float kWheelRadius = 0.36f;  // m
inline constexpr int kRims = 8, kTyres = 8, kBodyKits = 6, kPlates = 6;

// Registers every item template with the running engine; once per engine.
void Register();

// The main colour of a template by its name ("Rim_03": the third rim's metal), for
// pictures of the item; white for a name that is not an item template.
engine::Color MainColor(std::string_view templateName);

} // namespace CarItemTemplates
