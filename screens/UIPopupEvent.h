#pragma once
// The weekly event screen (state Event): the reward ladder with its information panel,
// the top bar, and the event car picker. Race leads from the ladder to the picker and
// from the picker into an event race; Back leads the other way and then to the garage.
// While the event is locked after a loss the active rung counts the lock down and the
// skip offer (a rewarded ad) lifts it. Main thread only.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"
#include "screens/UIEventState.h"
#include "services/ads/ADTYPE.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine
class DataManager;
class SelectCarEvent;
class UIEventInfor;
class UIEventItem;
class UILoseEventListener;
class UIManager;
class UITopBar;

class UIPopupEvent : public popupBase {
public:
    static constexpr float kScrollSeconds = 0.5f;

    engine::Ref<UILoseEventListener> loseEventListener;
    engine::Ref<SelectCarEvent> selectCarEvent;
    engine::Ref<UIEventInfor> eventInfor;
    engine::Ref<UITopBar> topBar;
    engine::Ref<engine::Button> backBtn, raceBtn, skipBtn;
    engine::Ref<engine::Text> skipTimer;
    engine::Ref<engine::Transform> contentParent;
    std::function<UIEventItem*(engine::Transform* parent)> itemPrefab;  // the rung template
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel, viewport;
    std::vector<engine::Ref<UIEventItem>> uiList;
    engine::Ref<UIEventItem> currentItem;
    engine::Ref<UIManager> uiManager;
    UIEventState currentState = UIEventState::Home;
    engine::Ref<DataManager> dataManager;
    // Pictures the scene supplies by resource path, for ladder icons without a file.
    std::map<std::string, engine::SpritePtr> pictures;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnInit(UIManager* _uiManager, DataManager* _dataManager);
    void OnStartShow();
    void FillData();
    void SetCurrentItem(UIEventItem* item);
    void OnRaceClick();
    void OnBack();
    void OnSkipClick();
    void UpdateTopbar();
    void OnUpdateEventTimer(bool canPlay, const std::string& _timer);
    void OnAdsReward(Pelko::ADTYPE _reward);

    // The scene's picture for `path`, else the resource's; none when neither exists.
    engine::SpritePtr Picture(const std::string& path) const;

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void ShowHome();
    void ShowPicker();
    engine::Subscription rewardToken_;
};
