#pragma once
// The garage screen's five shop panels (what editor-made UI data would hold): each a
// strip of item cells in a horizontal scroll view that waits below the screen and slides
// up to the bottom anchor, with its cell template; the item power line and the
// plate-number input. Laid out in the 1920x1080 reference space. Main thread only.
namespace engine {
class Transform;
}
class pupGarage;

namespace ShopScreenBuilder {

// Builds the panels under `root` (the garage screen) and fills the screen's ListShop,
// iItemPower and inputNumber.
void Build(pupGarage* garage, engine::Transform* root);

} // namespace ShopScreenBuilder
