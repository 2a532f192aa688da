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

    // Beside a centred popup, clear of the strip at the bottom; the first-run popups are
    // too wide for that and leave their lower corners free (no strip shows before them).
    auto mrec = [](MrecName name, std::vector<std::string> ids, RectanglePosition pos, Vector2Int offset) {
        auto m = std::make_shared<MrecBanner>();
        m->mrecName = name;
        m->mrec_pos = pos;
        m->mrec_offset = offset;
        m->cappingFail = true;
        m->mrec_android = std::move(ids);
        return m;
    };
    hub.mrec_banner = {
        mrec(MrecName::Mrec_Open, {"turbolane-mrec-open-0"}, RectanglePosition::BottomLeft, {16, 16}),
        mrec(MrecName::Mrec_End_Level, {"turbolane-mrec-end-0", "turbolane-mrec-end-1"}, RectanglePosition::Right,
             {-16, 0}),
        mrec(MrecName::Mrec_Default, {"turbolane-mrec-0", "turbolane-mrec-1"}, RectanglePosition::Right, {-16, 0})};
    // The first-run popups' native requests and the garage's native banner all load the
    // Native_Banner unit's id.
    auto native = [](NativeName name, std::vector<std::string> ids) {
        auto n = std::make_shared<AdmobNative>();
        n->nativeName = name;
        n->native_android = std::move(ids);
        return n;
    };
    hub.NativeAds = {native(NativeName::Native_Banner, {"turbolane-native-banner-0"}),
                     native(NativeName::Native_Language, {}), native(NativeName::Native_Age, {})};
    // The small banner strip by default; the services settings may choose the native one.
    hub.useSmallBanner = true;
    hub.collapseBanner = false;
    hub.adaptiveBanner = false;  // a full-width strip would cover the garage's Race button
    hub.small_banner_android = {"turbolane-banner-0", "turbolane-banner-1"};

    // Every reward offer of the game can be taken; the other formats wait for the remote
    // configuration or the services settings file to turn them on.
    if (data) data->_gameConfig.UseAdmobReward = true;
}

} // namespace AdsSceneData
