#pragma once
// Pictures painted in code for the daily, wheel and first-run popups (no art is
// shipped): flat blocks, coins, the wheel face, the pointer and simple flags.
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace PopupSprites {

// A w x h picture whose pixel at (u, v), fractions from the top left, takes the colour
// `paint` returns.
engine::SpritePtr Paint(int w, int h, const std::function<engine::Color(float u, float v)>& paint);

engine::SpritePtr Solid(engine::Color color);
// A round badge with a darker rim.
engine::SpritePtr Disc(engine::Color fill);
// The wheel face: `colors.size()` wedges, wedge i centred `i * 360 / n` degrees
// counter-clockwise from straight up, with a rim.
engine::SpritePtr WheelFace(const std::vector<engine::Color>& colors);
// A triangle pointing down (the wheel's pointer).
engine::SpritePtr Pointer(engine::Color color);
// A flag by its picture name ("Flags/FR"); none for an unknown name.
engine::SpritePtr Flag(const std::string& name);

} // namespace PopupSprites
