/*
 * Runs the event screen as a two-state machine: currentState tells whether the ladder (Home) or
 * the car picker (Selectcar) is up, and the race and back buttons read it to decide what a click
 * means. OnInit has to come first, since it stores the managers and builds the rungs that FillData
 * refreshes. Lock ticks from the loss listener go to currentItem alone. A completed skip ad clears
 * the stored loss time and then takes the same path as a race click.
 */
#include "screens/UIPopupEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/UITopBar.h"
#include "screens/SelectCarEvent.h"
#include "screens/UIEventInfor.h"
#include "screens/UIEventItem.h"
#include "screens/UILoseEventListener.h"
#include "services/ads/AdsController.h"

namespace {
// Replaces all the button's listeners, so binding twice cannot make one click run the handler
// twice; listeners added elsewhere before this call are dropped as well.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (engine::Button* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}
} // namespace

void UIPopupEvent::OnInit(UIManager* _uiManager, DataManager* _dataManager) {
    uiManager = _uiManager;
    dataManager = _dataManager;
    if (UITopBar* bar = topBar.get()) bar->OnStartGame(_uiManager, _dataManager);
    if (UIEventInfor* info = eventInfor.get()) info->OnInit(_dataManager, this);
    if (SelectCarEvent* picker = selectCarEvent.get()) picker->OnInit(_dataManager);
    // The empty check keeps a second OnInit from adding another set of rungs; once built, the
    // ladder keeps its rungs even if listDatas changes.
    if (uiList.empty() && _dataManager && itemPrefab) {
        engine::Transform* parent = contentParent.get() ? contentParent.get() : transform();
        for (const EventItem& rung : _dataManager->eventDatas.listDatas) {
            UIEventItem* item = itemPrefab(parent);
            if (!item) continue;
            uiList.emplace_back(item);
            item->OnInit(rung, _dataManager, this);
        }
    }
    currentState = UIEventState::Home;
    if (UILoseEventListener* lock = loseEventListener.get()) {
        // The listener keeps this callback, so it holds a Ref instead of a bare this and does
        // nothing once the Ref gives null.
        engine::Ref<UIPopupEvent> self(this);
        lock->_onUpdateEventLoseTimer = [self](bool canPlay, std::string timer) {
            if (UIPopupEvent* p = self.get()) p->OnUpdateEventTimer(canPlay, timer);
        };
    }
}

void UIPopupEvent::Start() {
    engine::Ref<UIPopupEvent> self(this);
    // Turns a member function into a click handler that looks the screen up through the Ref at
    // each click.
    auto call = [self](void (UIPopupEvent::*fn)()) {
        return [self, fn] {
            if (UIPopupEvent* p = self.get()) (p->*fn)();
        };
    };
    Bind(backBtn, call(&UIPopupEvent::OnBack));
    Bind(raceBtn, call(&UIPopupEvent::OnRaceClick));
    Bind(skipBtn, call(&UIPopupEvent::OnSkipClick));
}

void UIPopupEvent::OnEnable() {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    // An active token means the subscription already stands, so a repeated enable adds nothing.
    // Without an ads controller the token stays inactive and the next enable tries again.
    if (!ads || rewardToken_.active()) return;
    engine::Ref<UIPopupEvent> self(this);
    rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE type) {
        if (UIPopupEvent* p = self.get()) p->OnAdsReward(type);
    });
}

void UIPopupEvent::OnDisable() {
    // Ends the subscription while the screen is disabled, so a reward completed then does not
    // start a race from here.
    rewardToken_.Reset();
}

void UIPopupEvent::OnStartShow() {
    currentState = UIEventState::Home;
    if (UIEventInfor* info = eventInfor.get()) info->gameObject()->SetActive(true);
    if (SelectCarEvent* picker = selectCarEvent.get()) picker->gameObject()->SetActive(false);
    // Cleared before the refill, so the rung of an earlier show gets no more timer texts unless
    // SetCurrentItem names it again.
    currentItem = nullptr;
    FillData();
}

void UIPopupEvent::_OnShowCompleted() {
    if (UITopBar* bar = topBar.get()) {
        bar->UpdateCointUI();
        bar->OnShowComplete();
    }
    if (UILoseEventListener* lock = loseEventListener.get()) lock->_OnEnable();
}

void UIPopupEvent::_OnHideStart() {
    if (UILoseEventListener* lock = loseEventListener.get()) lock->_OnDisable();
    if (SelectCarEvent* picker = selectCarEvent.get()) picker->OnHideStart();
}

void UIPopupEvent::FillData() {
    for (auto& item : uiList)
        if (UIEventItem* i = item.get()) i->OnFill();
}

void UIPopupEvent::SetCurrentItem(UIEventItem* item) {
    // Null is allowed and means that no rung is current; the timer update then has no target and
    // nothing is scrolled.
    currentItem = item;
    if (!item) return;
    Helpers::BringChildIntoView(engine::RectTransform::Of(item->transform()), contentPanel.get(), viewport.get(),
                                scrollRect.get(), false, kScrollSeconds);
}

void UIPopupEvent::ShowHome() {
    currentState = UIEventState::Home;
    if (UIEventInfor* info = eventInfor.get()) info->gameObject()->SetActive(true);
    if (SelectCarEvent* picker = selectCarEvent.get()) {
        // The picker gets its hide call while its object is still active, and only then is it
        // switched off.
        picker->OnHideStart();
        picker->gameObject()->SetActive(false);
    }
}

void UIPopupEvent::ShowPicker() {
    currentState = UIEventState::Selectcar;
    if (UIEventInfor* info = eventInfor.get()) info->gameObject()->SetActive(false);
    if (SelectCarEvent* picker = selectCarEvent.get()) picker->Show();
}

void UIPopupEvent::OnRaceClick() {
    // One button does two jobs: the first click at Home opens the picker, the second, in
    // Selectcar, starts the race. A skip reward that arrives at Home therefore also leads to the
    // picker, not straight into a race.
    if (currentState == UIEventState::Home) {
        ShowPicker();
        return;
    }
    DataManager* dm = dataManager.get();
    // Only a running event has a level to race; after its end (or past its last rung)
    // the ladder shows what is left to claim.
    if (!dm || dm->currentEventStatus != EventStatus::Happenning) {
        if (UIToast* toast = UIToast::Instance()) toast->Toast("Event ended!", true, ToastType::Error);
        // The event may have ended while the picker was open, so the rungs are refreshed before
        // the ladder is shown again.
        FillData();
        ShowHome();
        return;
    }
    CarModel* car = selectCarEvent ? selectCarEvent->GetCurrentCarModel() : nullptr;
    if (!car) {
        engine::Log::Error("[UIPopupEvent] no car is won in events, so there is nothing to race the event with");
        if (UIToast* toast = UIToast::Instance()) toast->Toast("No event car to race!", false, ToastType::Error);
        return;
    }
    // Back to Home before the hand-over, so the next race click opens the picker instead of racing
    // at once with the last car.
    currentState = UIEventState::Home;
    if (GameManager* gm = GameManager::Instance()) gm->OnRaceEvent(car);
}

void UIPopupEvent::OnBack() {
    if (currentState == UIEventState::Home) {
        // Falls back to the singleton when OnInit has not supplied a manager.
        if (UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance()) ui->SetUIActive(UIGameState::Garage);
        return;
    }
    ShowHome();
}

void UIPopupEvent::OnSkipClick() {
    // No callback is passed: the result comes back through OnRewardComplete to OnAdsReward.
    if (Pelko::AdsController* ads = Pelko::AdsController::instance())
        ads->ShowReward(Pelko::ADTYPE::SkipEventTimerGara, nullptr);
}

void UIPopupEvent::UpdateTopbar() {
    if (UITopBar* bar = topBar.get()) bar->UpdateCointUI();
}

void UIPopupEvent::OnUpdateEventTimer(bool canPlay, const std::string& _timer) {
    // No rung is active while the event is coming or over: nothing counts down.
    if (UIEventItem* item = currentItem.get()) item->UpdateEventName(canPlay, _timer);
}

void UIPopupEvent::OnAdsReward(Pelko::ADTYPE _reward) {
    // OnRewardComplete reports other placements too, such as the result popup's
    // SkipEventTimerOnLose, which must not start a race from this screen.
    if (_reward != Pelko::ADTYPE::SkipEventTimerGara) return;
    if (DataManager* dm = dataManager.get()) {
        // The earliest possible date stands for no recent loss, which lifts the lock; it is saved
        // before the race click goes on.
        dm->_gameData.lastLoseEvent = engine::DateTime::MinValue;
        dm->Save();
    }
    OnRaceClick();
}

// An entry in pictures wins outright, even one that holds a null sprite. Otherwise the path must
// resolve as .png or .jpg before a load is tried, so an absent icon ends as null. A sprite made
// from a resource is not stored in pictures, so each such call creates a new one.
engine::SpritePtr UIPopupEvent::Picture(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (auto it = pictures.find(path); it != pictures.end()) return it->second;
    if (!engine::Resources::Resolve(path, {".png", ".jpg"})) return nullptr;
    engine::TexturePtr texture = engine::Texture::LoadResource(path);
    return texture ? engine::Sprite::Create(texture) : nullptr;
}
