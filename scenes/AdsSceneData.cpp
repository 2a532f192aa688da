#include "scenes/AdsSceneData.h"

#include "foundation/data/DataManager.h"
#include "services/ads/AdsController.h"

#include <memory>

namespace AdsSceneData {

void Author(Pelko::AdsController& hub, DataManager* data) {
    using namespace Pelko;
    hub.Mediation = AD_MEDIATION::ADMOB;
    hub.logDebug = true;  // lines at debug level: seen with --log-level debug
    hub.disableMediation = false;
    hub.iOSPause = true;
    hub.RaiseOnMainThread = true;
    hub.ExecuteInUpdate = true;
    hub.useMrecOpen = true;
    hub.useAppOpen = true;
    hub.preloadAdOpen = false;
    hub.openad_android = {"turbolane-openad-0", "turbolane-openad-1"};

    auto splash = std::make_shared<AdmobInter>();
    splash->interName = InterName::Inter_Open;
    splash->preload = false;
    splash->inter_android = {"turbolane-inter-open-0"};
    auto inter = std::make_shared<AdmobInter>();
    inter->interName = InterName::Inter_Default;
    inter->preload = true;
    inter->cappingFail = true;
    inter->inter_android = {"turbolane-inter-0", "turbolane-inter-1", "turbolane-inter-2"};
    hub.InterAds = {splash, inter};

    auto reward = std::make_shared<AdmobReward>();
    reward->rewardName = RewardName::Reward_Default;
    reward->preload = true;
    reward->cappingFail = true;
    reward->rw_android = {"turbolane-reward-0", "turbolane-reward-1", "turbolane-reward-2"};
    hub.RewardAds = {reward};

    // Every reward offer of the game can be taken; the other formats wait for the remote
    // configuration or the services settings file to turn them on.
    if (data) data->_gameConfig.UseAdmobReward = true;
}

} // namespace AdsSceneData
