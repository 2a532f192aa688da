#pragma once
// Pictures of the garage's items, drawn in code (no art ships with the game): a paint
// chip in the colour's garage paint, a rim with its metal and spoke count, a tyre with
// its rubber and tread, a spoiler as wide as the kit's wing, a plate in its colour with
// a number in the number colour; also the nitro bottle, a padlock and the four stat
// icons. Each is drawn once and kept by its item's picture name for the run.
// Main thread only.
#include "engine/render/Sprite.h"
#include "foundation/data/ExtraPowerType.h"

struct ItemDataBase;

namespace ItemThumbs {

inline constexpr int kSize = 96;  // px, square

// The picture of a catalogue item by its kind; null for an item of no known kind.
engine::SpritePtr For(const ItemDataBase& item);
engine::SpritePtr Nitro();
// A padlock, for cells of items the car does not own.
engine::SpritePtr Lock();
// The icon of a stat an item raises (Speed, Accel, Nitro, Hadling); null for None.
engine::SpritePtr Power(ExtraPowerType type);
// A full white ring, for radial countdown fills.
engine::SpritePtr Ring();

} // namespace ItemThumbs
