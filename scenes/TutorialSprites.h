#pragma once
// Pictures painted in code for the lesson overlays (no art is shipped): the pointing
// hand, the ring marker over the lesson car and the phone of the tilt hint.
#include "engine/render/Sprite.h"

namespace TutorialSprites {

// A hand with its index finger pointing up; the fingertip is at the top centre-left.
engine::SpritePtr Hand();
// Two bright rings, clear in the middle so the car shows through.
engine::SpritePtr Ring();
// A phone held upright with arrows to both sides.
engine::SpritePtr TiltPhone();

} // namespace TutorialSprites
