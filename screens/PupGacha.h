#pragma once
// The lucky wheel. Its sectors come from GachaData; a spin costs a free spin (taken and
// saved at once) or a rewarded ad (reason Spin). The wheel eases to its stop over
// maxLerpRotationTime with smootherstep, its angle set every frame so the pointer can
// tick on each sector that passes under it; the win shows on a card and collects on the
// popup's own counters, which are paid into the purse only when the popup closes.
//
// The wheel needs at least two sectors (the sector width is the second sector's
// angle): with fewer the spin button stays disabled. A spin that is running ignores
// further taps and the close button. Main thread only.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"
#include "screens/GachaData.h"
#include "services/ads/ADTYPE.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class DataManager;
class UICurrency;

class PupGacha : public popupBase {
public:
    // -- scene data -------------------------------------------------------------------
    engine::Ref<UICurrency> currencyUI;
    engine::Ref<engine::Button> closeBtn, TurnButton;
    engine::Ref<engine::GameObject> Circle;
    engine::Ref<engine::Transform> Arrow;
    engine::Ref<engine::GameObject> GachaItem;  // sector template: child 0 icon, child 1 value
    GachaData gachaData;
    engine::Ref<engine::Transform> GachaContent;
    engine::Ref<engine::GameObject> iconVideo;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Transform> Reward;
    engine::Ref<engine::Image> imgThumb, imgIcon;
    engine::Ref<engine::Text> txtValue;
    engine::Ref<engine::Text> spinFreeText;
    bool randomReward = false;
    int fullCircles = 5;
    float angleOffset = 0;            // degrees, where the pointer sits
    float maxLerpRotationTime = 4;    // s

    // -- state ------------------------------------------------------------------------
    bool _isStarted = false;
    std::vector<float> _sectorsAngles;  // degrees, start of each sector
    float _finalAngle = 0, _startAngle = 15;
    float _currentLerpRotationTime = 0;
    int gachaAward = 0;
    float currentSector = 0;
    engine::Ref<DataManager> dataManager;

    int totalGoldCollect() const { return _totalGoldCollect; }
    void SetTotalGoldCollect(int value);
    int totalDiamondColect() const { return _totalDiamondColect; }
    void SetTotalDiamondColect(int value);

    void InitGacha(DataManager* _dataManager);
    void OnSpin();
    void OnClose();
    void OnReward(Pelko::ADTYPE type);
    void TurnWheel();
    engine::Sequence GiveAward();
    void RotateArrow();

    // The angle the wheel shows now, degrees (about the screen axis).
    float wheelAngle() const { return wheelAngle_; }
    // Pointer ticks since the popup was created.
    int tickCount() const { return ticks_; }
    bool canSpin() const { return sectorsValid_; }

    // t^3 (t (6t - 15) + 10) on t clamped to 0..1.
    static float SmootherStep(float t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ResetVisit();
    void UpdateFreeSpinLabel();
    void SetWheelAngle(float degrees);

    int _totalGoldCollect = 0, _totalDiamondColect = 0;
    float wheelAngle_ = 0;
    int ticks_ = 0;
    bool sectorsValid_ = false;
    engine::Subscription rewardToken_;
    std::vector<engine::Ref<engine::GameObject>> sectors_;
};
