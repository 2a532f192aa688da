#pragma once
// The garage screen's car parts (what editor-made UI data would hold): the car strip at
// the bottom with its cell template, the stats panel on the right and the upgrade view's
// four rows, laid out in the 1920x1080 reference space and wired to the screen.
// Main thread only.
namespace engine {
class Transform;
}
class pupGarage;

namespace GarageCarListBuilder {

// The stats panel; sets garage->carInfor.
void BuildCarInfor(pupGarage* garage, engine::Transform* root);
// The car strip with its list (CarGarage); sets garage->carList and garage->carGarage.
void BuildCarList(pupGarage* garage, engine::Transform* root);
// The upgrade panel with its rows (Upgrade), waiting below the screen; sets
// garage->UiUpgrate and garage->upgrade.
void BuildUpgrade(pupGarage* garage, engine::Transform* root);

} // namespace GarageCarListBuilder
