#pragma once
// The garage screen's layout (what editor-made UI data would hold): the top bar, the
// left panel with the shop buttons, the stats panel, the car strip, Race and Buy, the
// shop and upgrade panels, the nitro widget, laid out in the 1920x1080 reference space
// over the showroom. Main thread only.
namespace engine {
class Transform;
}
class pupGarage;

namespace GarageScreenBuilder {

// Builds the screen inactive under the UI canvas, its popup component wired.
pupGarage* Build(engine::Transform* canvas);

} // namespace GarageScreenBuilder
