#pragma once
// The main scene's ads data: the hub's settings and unit lists, and the ad switches the
// shipped game starts with.
class DataManager;
namespace Pelko {
class AdsController;
}

namespace AdsSceneData {

void Author(Pelko::AdsController& hub, DataManager* data);

} // namespace AdsSceneData
