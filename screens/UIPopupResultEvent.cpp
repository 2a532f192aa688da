/*
 * Presents one finished event race. PrepareDataEvent has to run before the show completes: it
 * fills the rows and hides the title and the cup, which AnimFunc then reveals in a chain of cup,
 * first jolt, title and second jolt. Each step starts the next from its completion callback, and a
 * step whose animation or transform is not set calls the next one directly, so the chain still
 * reaches its end. The buttons leave through the game manager, and a completed skip ad clears the
 * loss time before taking the race path.
 */
#include "screens/UIPopupResultEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Device.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "foundation/ui/UIToast.h"
#include "screens/UILoseEventListener.h"
#include "screens/UIPlayerResultItem.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

namespace {

void Bind(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (engine::Button* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}

void Fill(const engine::Ref<UIPlayerResultItem>& row, const PlayerResultStats& stats, bool isDefault) {
    if (UIPlayerResultItem* r = row.get()) r->SetText(stats, isDefault);
}

void ShowWinParticle(bool on) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowWinParticle(on);
}

} // namespace

void UIPopupResultEvent::Start() {
    engine::Ref<UIPopupResultEvent> self(this);
    // Builds click handlers that reach the popup through the Ref, so a click after it is gone does
    // nothing.
    auto call = [self](void (UIPopupResultEvent::*fn)()) {
        return [self, fn] {
            if (UIPopupResultEvent* p = self.get()) (p->*fn)();
        };
    };
    Bind(skipBtn, call(&UIPopupResultEvent::OnSkipClick));
    Bind(raceBtn, call(&UIPopupResultEvent::OnRaceClick));
    Bind(backBtn, call(&UIPopupResultEvent::OnBackClick));
}

void UIPopupResultEvent::OnEnable() {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    if (!ads || rewardToken_.active()) return;
    engine::Ref<UIPopupResultEvent> self(this);
    rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE type) {
        if (UIPopupResultEvent* p = self.get()) p->OnReward(type);
    });
}

void UIPopupResultEvent::OnDisable() {
    rewardToken_.Reset();
    // Stops tweens left on the shaken content, the title and the cup when the popup is disabled.
    // The casts give the list a single element type, and a Ref that is not set becomes a null that
    // the loop skips.
    for (engine::Object* target : {static_cast<engine::Object*>(contentTransform.get()),
                                   static_cast<engine::Object*>(title ? title->transform() : nullptr),
                                   static_cast<engine::Object*>(dualCupImage ? dualCupImage->transform() : nullptr)})
        if (target) engine::DOKill(target);
}

void UIPopupResultEvent::PrepareDataEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer,
                                          int level) {
    canWin = _canWin;
    if (engine::Text* t = eventLevelText.get()) t->SetText("EVENT " + std::to_string(level));
    if (engine::Text* t = title.get()) t->SetText(_canWin ? "EVENT COMPLETED!" : "EVENT FAIL!");
    // A win puts the player in the first row; passing false for isDefault gives that row the
    // highlight, and the rival gets the plain colour.
    if (_canWin) {
        Fill(firstPlayer, _player, false);
        Fill(secondPlayer, _aiPlayer, true);
    } else if (_player._index != 1) {
        // A loss with _index 2, for example, puts the rival on top in the plain colour and the
        // player below, still highlighted.
        Fill(firstPlayer, _aiPlayer, true);
        Fill(secondPlayer, _player, false);
    } else {
        Fill(firstPlayer, _player, true);
        Fill(secondPlayer, _aiPlayer, false);
    }
    if (engine::Image* cup = dualCupImage.get()) {
        // When the sprite for this outcome is null, the image keeps the one it has.
        if (const engine::SpritePtr& s = _canWin ? dualWinSprite : dualFailSprite) cup->sprite = s;
        // The cup and the title stay hidden until AnimFunc switches them on, so they are not seen
        // before their animations.
        cup->gameObject()->SetActive(false);
    }
    if (engine::Text* t = title.get()) t->gameObject()->SetActive(false);
}

void UIPopupResultEvent::_OnShowCompleted() {
    if (UILoseEventListener* lock = loseEventListener.get()) lock->_OnEnable();
    // Paired with HideMrec in _OnHideStart; the ad is up only from the end of the show to the
    // start of the hide.
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_Default, true);
    AnimFunc();
}

void UIPopupResultEvent::_OnHideStart() {
    if (UILoseEventListener* lock = loseEventListener.get()) lock->_OnDisable();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_Default);
}

// Vibrates, plays the sound and shakes the content for the given seconds. onDone runs when the
// shake completes, or at once when there is no content to shake; it may be empty, as for the last
// jolt.
void UIPopupResultEvent::Jolt(float seconds, std::function<void()> onDone) {
    engine::Device::Vibrate(kVibrateMs);
    if (SoundFX* fx = SoundFX::Instance()) fx->vibrateSnd(engine::Vector3(0.0f), 20);
    engine::Transform* content = contentTransform.get();
    if (!content) {
        if (onDone) onDone();
        return;
    }
    // Ends a shake that is still running, so that two tweens do not move the same transform.
    engine::DOKill(content);
    engine::ShakeSettings shake;
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.snapping = false;
    shake.fadeOut = true;
    shake.mode = engine::ShakeRandomness::Full;
    engine::Tween t = engine::DOShakePosition(content, seconds, 10.0f, shake).SetUpdate(true);
    if (onDone) t.OnComplete(std::move(onDone));
}

void UIPopupResultEvent::AnimFunc() {
    ShowWinParticle(true);
    engine::Ref<UIPopupResultEvent> self(this);
    // The steps are written last to first because each lambda captures the one that follows it:
    // afterCup needs showTitle, which holds lastJolt.
    auto showTitle = [self] {
        UIPopupResultEvent* p = self.get();
        if (!p) return;
        UIScaleAnimBase* anim = p->titleAnim.get();
        // Prepared while the title is still inactive, so the animation's start state is set before
        // the text can be seen. The cup below follows the same order.
        if (anim) anim->PreAnim();
        if (engine::Text* t = p->title.get()) t->gameObject()->SetActive(true);
        auto lastJolt = [self] {
            if (UIPopupResultEvent* q = self.get()) q->Jolt(kSecondShakeSeconds, nullptr);
        };
        if (anim) anim->ExcuteAnim(lastJolt);
        else lastJolt();
    };
    auto afterCup = [self, showTitle] {
        if (UIPopupResultEvent* p = self.get()) p->Jolt(kFirstShakeSeconds, showTitle);
    };
    UIScaleAnimBase* cup = cupAnim.get();
    if (cup) cup->PreAnim();
    if (engine::Image* img = dualCupImage.get()) img->gameObject()->SetActive(true);
    // Without a cup animation the first jolt starts here, and the title still follows.
    if (cup) cup->ExcuteAnim(afterCup);
    else afterCup();
}

void UIPopupResultEvent::OnRaceClick() {
    DataManager* dm = DataManager::Instance();
    GameManager* gm = GameManager::Instance();
    // The status is read at the click, since the event can end while the result is on screen; in
    // that case the player is told and sent to the garage.
    if (dm && dm->currentEventStatus == EventStatus::Happenning) {
        if (gm) gm->OnReset(false);
    } else {
        if (UIToast* toast = UIToast::Instance()) toast->Toast("Event ended!", true, ToastType::Error);
        if (gm) gm->LoadCarGarage();
    }
    // AnimFunc turned the particles on through the UIManager, not in this popup, so both ways out
    // have to turn them off.
    ShowWinParticle(false);
}

void UIPopupResultEvent::OnBackClick() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadCarGarage();
    ShowWinParticle(false);
}

void UIPopupResultEvent::OnSkipClick() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance())
        ads->ShowReward(Pelko::ADTYPE::SkipEventTimerOnLose, nullptr);
}

void UIPopupResultEvent::OnReward(Pelko::ADTYPE type) {
    // UIPopupEvent listens to the same event for SkipEventTimerGara; each screen answers only its
    // own placement, so one ad does not trigger both.
    if (type != Pelko::ADTYPE::SkipEventTimerOnLose) return;
    if (DataManager* dm = DataManager::Instance()) {
        // Clears the loss time and saves it before OnRaceClick, which may leave this screen.
        dm->_gameData.lastLoseEvent = engine::DateTime::MinValue;
        dm->Save();
    }
    OnRaceClick();
}
