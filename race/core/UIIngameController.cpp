/*
 * Runs the race HUD: it writes what the race reports and sends the player's choices back through
 * raceController. OnResetStatus lays the screen out for a mode; the steering choice and the
 * hard-level offer then hold the start until one of their exits calls RequestGameStartConfig.
 * CountDownAnim places the controls and sets isRacing. The sequences spread over several frames,
 * so objects are read again from their Refs after a wait, and delayed callbacks check a Ref before
 * they use the HUD.
 */
#include "race/core/UIIngameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UICurrency.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "foundation/ui/popupBase.h"
#include "race/core/ChallengeInfor.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/UICombo.h"
#include "race/core/pupIngame.h"
#include "screens/pupSetting.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/physics/InputManager.h"

#include <charconv>
#include <cmath>

using namespace engine;
using Pelko::ADTYPE;

namespace {

constexpr const char* kNitroHintId = "ForcusNitroBtn";
constexpr float kDeathFadeTime = 2.0f;  // s; the crash settles when it ends
constexpr float kSoundDistance = 20.0f;
constexpr float kMenuFadeWait = 1.0f;  // s at most that a resume waits for the pause menu to go

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void SetActive(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->SetText(text);
}
// The anchor at `index`, when the scene gave one.
Transform* Anchor(const std::vector<Ref<Transform>>& list, size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}
// Puts `what` where `anchor` is. Two rects of one parent share the anchor's anchors, so
// the group stays at that corner when the window changes size afterwards.
void PlaceAt(Transform* what, Transform* anchor) {
    if (!what || !anchor) return;
    RectTransform* w = RectTransform::Of(what);
    RectTransform* a = RectTransform::Of(anchor);
    // Copying the anchors works for a point anchor, one of zero size, under the same parent,
    // because anchored positions are measured from the parent. Any other pair falls back to the
    // world position, which does not follow a later resize.
    if (w && a && what->parent() == anchor->parent() && a->size() == Vector2(0.0f)) {
        w->SetAnchors(a->anchorMin(), a->anchorMax());
        w->SetAnchoredPosition(a->anchoredPosition());
        return;
    }
    what->SetPosition(anchor->position());
}
void Toast(const std::string& text) {
    if (UIToast* t = UIToast::Instance()) t->Toast(text, true, ToastType::Notice, false, true, 3);
}
// The sound is a template argument, a pointer to a SoundFX method, so Sound<&SoundFX::ClickSnd>()
// picks it at the call. Without a SoundFX instance nothing plays.
template <void (SoundFX::*Play)(Vector3, float)>
void Sound() {
    if (SoundFX* fx = SoundFX::Instance()) (fx->*Play)(Vector3(0.0f), kSoundDistance);
}

} // namespace

void UIIngameController::Awake() {
    // Has to run first: the duplicate check on the next line relies on the singleton being
    // registered.
    Singleton<UIIngameController>::Awake();
    if (IsDuplicate()) return;
    isUSeTutorial = false;
    uIController = GetComponent<pupIngame>();
    if (!inputManager) inputManager = FindObjectOfType<KRT::InputManager>(true);
    if (Button* b = nitroBtn.get()) b->onClick.RemoveAllListeners();
    if (Button* b = nitroAdReward.get()) b->onClick.RemoveAllListeners();
    if (Button* b = switchCameraBtn.get()) b->onClick.AddListener([this] { OnSwtichCameraClick(); });
    if (Button* b = pauseBtn.get()) b->onClick.AddListener([this] { OnPauseClick(); });
    // Brings the HUD into a known state before any race exists; the null controller is replaced by
    // the next reset.
    StartSequence(OnResetStatus(nullptr, ModeOption::Mission));
}

void UIIngameController::OnEnable() {
    // A duplicate that subscribed would handle each focus change a second time.
    if (IsDuplicate()) return;
    // Losing focus and being paused are folded into one signal, foreground or not, which is why
    // the paused flag is inverted below. One switch away may deliver both; AppStateOnMainThread
    // sorts that out.
    focusToken_ = Application::focusChanged.Subscribe([this](bool focused) { OnAppStateChanged(focused); });
    pauseToken_ = Application::pauseChanged.Subscribe([this](bool paused) { OnAppStateChanged(!paused); });
}

void UIIngameController::OnDisable() {
    focusToken_.Reset();
    pauseToken_.Reset();
}

// ---- reset and start ------------------------------------------------------------------------

Sequence UIIngameController::OnResetStatus(GameRaceController* _raceController, ModeOption modeOption) {
    // Stored before anything else, since the timer warning, the nitro methods and the score setup
    // all go by this mode.
    currentRaceMode = modeOption;
    raceController = _raceController;

    SetActive(selectControlUI.get(), false);
    SetActive(challengeInfor.get(), false);
    SetActive(inputPannel, false);
    SetActive(countDownPannel, false);
    SetActive(supperCarInfor.get(), false);
    // Cleared together with the panel, so an offer's reward that arrives after the reset is
    // refused in OnReward.
    levelHardOpen_ = false;
    SetActive(levelHardObj, false);
    SetActive(tutorialManager.get(), false);
    currentRewardState = ADTYPE::MoreNitro;

    GameObject* aiBar = aiProgressSlider ? aiProgressSlider->gameObject() : nullptr;
    GameObject* level = levelText ? levelText->gameObject() : nullptr;
    GameObject* counters = currency ? currency->gameObject() : nullptr;
    auto show = [](GameObject* g, bool on) {
        if (g) g->SetActive(on);
    };
    switch (modeOption) {
    case ModeOption::Mission:
        show(aiBar, false), SetActive(distanceProgress, true), show(level, true), show(counters, false);
        break;
    case ModeOption::Challenge: SetActive(distanceProgress, false), show(level, true), show(counters, false); break;
    case ModeOption::Event:
        show(aiBar, true), SetActive(distanceProgress, true), show(level, true), show(counters, false);
        break;
    case ModeOption::Dual:
        show(aiBar, true), SetActive(distanceProgress, true), show(level, false), show(counters, false);
        break;
    case ModeOption::Endless:
    case ModeOption::Special:
        SetActive(distanceProgress, false), show(level, false), show(counters, true);
        if (UICurrency* c = currency.get()) c->ResetValue();
        break;
    default: break;
    }

    if (Button* hand = handFocusAnim.get()) {
        hand->gameObject()->SetActive(false);
        // ForcusNitroBtn adds a listener each time it runs; a hint that was never tapped would
        // carry its listener into the next race.
        hand->onClick.RemoveAllListeners();
    }
    // Special races have no nitro, and UpdateNitro and UpdateNitroProcess return early for the
    // same mode.
    SetActive(nitroObject, modeOption != ModeOption::Special);
    co_await NextFrame();
}

void UIIngameController::OnStartRace(int targetPoint, ChallangeType type) {
    SetActive(onDeathFx.get(), false);
    // Adds nothing: a value of 0 refreshes the buttons from the saved count and releases the
    // boost.
    UpdateNitro(0);
    // Undoes the red clock and the ticking that the last race may have ended with.
    SetTimeChecker(true);
    if (UICombo* combo = uiCombo.get()) combo->StartGame(currentRaceMode, targetPoint, type);
}

Sequence UIIngameController::CountDownTexts() {
    // Without a label there is nothing to show, so the countdown takes no time instead of four
    // seconds.
    if (!countDownText) co_return;
    for (const char* text : {"Ready", "3", "2", "1"}) {
        Write(countDownText, text);
        co_await Wait(1.0f);
    }
}

Sequence UIIngameController::CountDownAnim() {
    Sound<&SoundFX::startSnd>();
    // The controls stay off for the whole countdown and come back just before the race counts as
    // running.
    SetActive(inputPannel, false);
    SetActive(countDownPannel, true);
    co_await CountDownTexts();
    SetActive(countDownPannel, false);
    SetActive(inputPannel, true);
    // Lays the controls out from the saved choice at the last moment, so a choice made on the
    // steering panel before the countdown is included.
    LoadInGameControler();
    isRacing = true;
    co_await NextFrame();
}

void UIIngameController::LoadInGameControler() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    ControlVihecle control = dm->_gameData.controlVihecle;
    Transform* steering = Control.get();
    // These defaults are the Right layout. Left takes the other index for each group and mirrors
    // the steering; tilt keeps the Right positions but hides the direct controls. An unknown value
    // changes nothing.
    size_t distanceAt = 0, controlAt = 1, directAt = 0;
    bool mirrored = false, direct = true;
    switch (control) {
    case ControlVihecle::Left: distanceAt = 1, controlAt = 0, directAt = 1, mirrored = true; break;
    case ControlVihecle::Right: break;
    case ControlVihecle::TiltSteering: direct = false; break;
    default: return;
    }
    // Half a turn about y swaps left and right for the whole group. It must precede the loop
    // below, which sets each picture's own rotation back; turned afterwards, the group would
    // mirror them again.
    if (steering) steering->SetLocalRotation(mirrored ? Quat::Euler(0, 180, 0) : Quat::Identity());
    // The buttons keep their pictures the right way round inside a mirrored group.
    for (auto& b : btnPos)
        if (Transform* t = b.get()) t->SetRotation(Quat::Identity());
    PlaceAt(Distance.get(), Anchor(DistancePos, distanceAt));
    PlaceAt(steering, Anchor(ControlPos, controlAt));
    if (Transform* d = DirectControl.get()) {
        // PlaceAt ignores a missing anchor, so a scene with fewer positions keeps the group where
        // it is.
        if (direct) PlaceAt(d, Anchor(DirectControlPos, directAt));
        d->gameObject()->SetActive(direct);
    }
}

// ---- texts and bars -------------------------------------------------------------------------

void UIIngameController::SetTimerText(float time) {
    bool timed = currentRaceMode == ModeOption::Mission || currentRaceMode == ModeOption::Special ||
                 currentRaceMode == ModeOption::Challenge;
    // _timeChecker is true while time is plentiful and drops on the first value under timeWarning.
    // The warning sound therefore starts once, not on each update. Event, Dual and Endless races
    // never warn here.
    if (_timeChecker && time < timeWarning && timed) SetTimeChecker(false);
    Write(timerText, Helpers::FormatSeconds(time));
}

// True means the normal look with the ticking stopped; false means red, the warning animation and
// the ticking.
void UIIngameController::SetTimeChecker(bool value) {
    _timeChecker = value;
    Color c = value ? Color::white : Color(1, 0, 0, 1);
    if (Text* t = timerText.get()) t->color = c;
    if (Image* i = clockImage.get()) i->color = c;
    if (Animator* a = timerAnim.get()) a->Play(value ? "Default" : "Warning");
    if (AudioSource* tick = _tiktak.get()) {
        if (value) tick->Stop();
        else tick->Play();
    }
}

void UIIngameController::SetLevelText(const std::string& text) { Write(levelText, text); }
void UIIngameController::SetDistanceText(const std::string& text) { Write(distanceText, text); }
void UIIngameController::SetProgressBar(float value) {
    if (Slider* s = progressSlider.get()) s->SetValue(value);
}
void UIIngameController::UpdateAiProgress(float value) {
    if (Slider* s = aiProgressSlider.get()) s->SetValue(value);
}
void UIIngameController::UpdateGoldValue(int value) {
    if (UICurrency* c = currency.get()) c->UpdateGoldValue(value);
}
void UIIngameController::UpdateDiamondValue(int value) {
    if (UICurrency* c = currency.get()) c->UpdateDiamondValue(value);
}

void UIIngameController::SetSpeedText(const std::string& text) {
    Text* label = speedText.get();
    if (!label) return;
    int speed = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), speed);
    // The whole text must be a number: "87" becomes "087", while "87 km" or an empty text is
    // written unchanged.
    if (err != std::errc() || end != text.data() + text.size()) {
        label->SetText(text);
        return;
    }
    // Formats anew when the number changes, as the speed is written often and mostly repeats. The
    // empty check covers the first call, when the speed may equal the initial shownSpeed_.
    if (speed != shownSpeed_ || shownSpeedText_.empty()) {
        shownSpeedText_ = Format("{0:000}", speed);
        shownSpeed_ = speed;
    }
    label->SetText(shownSpeedText_);
}

void UIIngameController::SetSpeedBar(float value) {
    // Clamping does not remove a NaN, so it is replaced before it can reach the gauge or the
    // needle.
    if (!std::isfinite(value)) value = 0;
    // Maps 0 to 1 onto the visible part of the arc: with limits of, say, 0.1 and 0.7, a value of
    // 0.5 fills 0.4. The needle below takes the value unclamped, so 1.1 turns it a tenth past
    // needleMaxAngle.
    if (Image* gauge = speedSlider.get())
        gauge->SetFillAmount(gearRatioAngleMin + std::clamp(value, 0.0f, 1.0f) * (gearRatioAngleMax - gearRatioAngleMin));
    if (RectTransform* needle = needleSpeedometer.get())
        needle->SetLocalRotation(Quat::Euler(0, 0, needleMaxAngle * value));
}

// ---- nitro ----------------------------------------------------------------------------------

void UIIngameController::UpdateNitro(int _addValue) {
    if (currentRaceMode == ModeOption::Special) return;
    DataManager* dm = DataManager::Instance();
    int count = 0;
    if (dm) {
        if (_addValue != 0) dm->SetNitroColection(dm->nitroColection() + _addValue);
        // Read back after the change, so the label shows what the data holds. Without a
        // DataManager the count stays 0 and the ad button appears.
        count = dm->nitroColection();
    }
    bool empty = count <= 0;
    // The two buttons exclude each other: one spends nitro, the other offers an ad when none is
    // left.
    SetActive(nitroBtn.get(), !empty);
    SetActive(nitroAdReward.get(), empty);
    if (!empty) {
        Write(nitroCountText, std::to_string(count));
        UpdateNitroProcess(1);
    }
    // Releases the boost in both places that hold it. The button may just have been switched off
    // under the player's finger, and its release might never be reported.
    KRT::InputManager::MobileInput.boostButton = false;
    if (KRT::InputManager* input = inputManager.get()) input->SetBoostMobile(false);
}

void UIIngameController::UpdateNitroProcess(float value) {
    if (currentRaceMode == ModeOption::Special) return;
    if (Image* bar = nitroSlider.get()) bar->SetFillAmount(value);
}

void UIIngameController::ForcusNitroBtn() {
    Button* hand = handFocusAnim.get();
    if (!hand) return;
    if (Button* nitro = nitroBtn.get()) hand->transform()->SetPosition(nitro->transform()->position());
    hand->gameObject()->SetActive(true);
    Ref<Button> handRef(hand);
    Tween::DelayedCall(3.0f, [handRef] {
        // Hides the hint after three seconds if nobody taps it. The id lets the tap cancel this
        // timer.
        if (Button* h = handRef.get()) h->gameObject()->SetActive(false);
    }).SetId(kNitroHintId);
    hand->onClick.AddListener([this, handRef] {
        // The tap lands on the hand, not on the nitro button beneath it, so the race is asked to
        // use nitro through this flag.
        if (GameRaceController* race = raceController.get()) race->autoNitro = true;
        if (Button* h = handRef.get()) {
            h->onClick.RemoveAllListeners();
            h->gameObject()->SetActive(false);
        }
        // Otherwise the old timer could hide a hint that is shown again within the three seconds.
        TweenManager::Kill(kNitroHintId);
    });
}

// ---- crash ------------------------------------------------------------------------------

void UIIngameController::SettleCrash() {
    // Both branches of OnDead end here, with or without the picture.
    if (GameRaceController* race = raceController.get()) race->OnCrash();
}

void UIIngameController::OnDead() {
    Image* fx = onDeathFx.get();
    Ref<UIIngameController> self(this);
    if (!fx) {
        // Without the picture the crash still settles when the fade would have ended.
        TweenManager::Kill(TweenId(this));
        // The timer carries this HUD's id, so the kill just above removes one from an earlier call
        // and the crash settles once.
        Tween::DelayedCall(kDeathFadeTime, [self] {
            if (UIIngameController* h = self.get()) h->SettleCrash();
        }, false).SetId(TweenId(this));
        return;
    }
    // Drops a fade still under way, so two of them do not compete for the alpha or both report the
    // crash.
    DOKill(fx);
    // Set before the object is switched on, or the picture could flash at its old alpha.
    fx->color.a = 0;
    // The list must not be empty, because the picked element is dereferenced; with no pictures the
    // current one stays.
    if (Image* broken = brokenImage.get(); broken && !deadSprites.empty())
        broken->sprite = *Random::Global().PickRandom(deadSprites);
    fx->gameObject()->SetActive(true);
    Device::Vibrate(200);
    Ref<Image> fxRef(fx);
    // The crash settles when this fade completes. Anything that kills the tween earlier would
    // leave the race waiting for OnCrash.
    DOFade(fx, 1, kDeathFadeTime).SetEase(onDeathFxAnimationCurve).OnComplete([self, fxRef] {
        if (Image* f = fxRef.get()) f->gameObject()->SetActive(false);
        if (UIIngameController* h = self.get()) h->SettleCrash();
    });
}

// ---- banners and offers ------------------------------------------------------------------------

void UIIngameController::ShowCompleteInfor(bool _isComplete) {
    // The result banner ends the player's control; nothing in this method turns the input back on.
    SetActive(inputPannel, false);
    if (ChallengeInfor* c = challengeInfor.get()) {
        c->gameObject()->SetActive(true);
        c->SetCompleteText(currentRaceMode, _isComplete, 2.5f);
    }
}

void UIIngameController::ShowChallengeInfor(ChallangeType type, float _targetPoint, float _targetSecond) {
    if (ChallengeInfor* c = challengeInfor.get()) {
        c->gameObject()->SetActive(true);
        c->SetTargetText(type, _targetPoint, _targetSecond, 4);
    }
}

Sequence UIIngameController::ShowSupperCarInfor(bool _canShow, CarModel* carModel) {
    isRacing = false;
    popupBase* popup = supperCarInfor.get();
    // The three-second wait belongs to a popup that is really shown. With _canShow false the
    // sequence just closes an open one and moves on.
    if (_canShow && popup) {
        if (carModel) {
            Write(supperCarName, carModel->name);
            // An empty path or a failed load keeps the picture already there.
            if (Image* thumb = supperCarThumb.get(); thumb && !carModel->CarThumbFull.empty())
                if (TexturePtr tex = Texture::LoadResource(carModel->CarThumbFull)) thumb->sprite = Sprite::Create(tex);
        }
        popup->Show([] { Sound<&SoundFX::supperCarSnd>(); });
        co_await Wait(3.0f);
    }
    // Read again from its Ref, since the popup may have gone during the wait; one that is already
    // closed is not hidden twice.
    if (popupBase* p = supperCarInfor.get(); p && p->isShow) p->Hide();
    co_await NextFixedStep();
}

Sequence UIIngameController::ShowLevelHard() {
    isRacing = false;
    // OnReward accepts an offer's reward only while this flag is set. The sequence ends after one
    // frame without starting the race; that is left to OnContinueGame or to a reward.
    levelHardOpen_ = true;
    SetActive(levelHardObj, true);
    Sound<&SoundFX::levelHardWarningSnd>();
    co_await NextFrame();
}

void UIIngameController::HideLevelHard() {
    levelHardOpen_ = false;
    SetActive(levelHardObj, false);
}

void UIIngameController::OnExtraTime() {
    // Remembers which offer was taken, for OnReward to compare with what arrives. The panel stays
    // open meanwhile, so a player who gets no reward can still choose another way on.
    currentRewardState = ADTYPE::MoreTime;
    if (auto* ads = Pelko::AdsController::instance()) ads->ShowReward(ADTYPE::MoreTime, nullptr);
}
void UIIngameController::OnExtraNitro() {
    currentRewardState = ADTYPE::MoreNitro;
    if (auto* ads = Pelko::AdsController::instance()) ads->ShowReward(ADTYPE::MoreNitro, nullptr);
}
void UIIngameController::OnExtraSpeed() {
    currentRewardState = ADTYPE::MoreSpeed;
    if (auto* ads = Pelko::AdsController::instance()) ads->ShowReward(ADTYPE::MoreSpeed, nullptr);
}

void UIIngameController::OnContinueGame() {
    // Closes the offer before the start is requested, so a reward that comes later is refused.
    HideLevelHard();
    if (GameRaceController* race = raceController.get()) race->RequestGameStartConfig();
}

void UIIngameController::WatchAdNitro() {
    // Ignores further taps for a second, so a double tap does not ask for two ads.
    if (!canPressAdsBtn) return;
    canPressAdsBtn = false;
    Ref<UIIngameController> self(this);
    Tween::DelayedCall(1.0f, [self] {
        if (UIIngameController* h = self.get()) h->canPressAdsBtn = true;
    });
    currentRewardState = ADTYPE::BuyNitroIngame;
    ClearCached();
    if (auto* ads = Pelko::AdsController::instance()) ads->ShowReward(ADTYPE::BuyNitroIngame, nullptr);
}

// What a watched ad paid is written at once, as in the garage: a crash or a quit before
// the race's own save would otherwise lose it.
void UIIngameController::SaveAdPaidProgress() {
    if (DataManager* dm = DataManager::Instance()) dm->Save();
}

void UIIngameController::OnReward(ADTYPE _reward) {
    // Nitro bought during a race has no panel behind it, so it is paid without the offer check
    // below.
    if (_reward == ADTYPE::BuyNitroIngame) {
        UpdateNitro(2);
        SaveAdPaidProgress();
        Toast("GET 2 NITRO");
        return;
    }
    bool offerReward = _reward == ADTYPE::MoreTime || _reward == ADTYPE::MoreNitro || _reward == ADTYPE::MoreSpeed;
    if (!offerReward) return;
    // A late or repeated reward must not restart a race that is already running.
    if (!levelHardOpen_ || _reward != currentRewardState) {
        // Example: the player asks for more time, then presses continue; the panel is closed, and
        // the reward that follows ends here instead of configuring the race again.
        Log::Warning(std::string("[UIIngameController] ") + ToString(_reward) + " reward with no offer open; ignored");
        return;
    }
    GameRaceController* race = raceController.get();
    switch (_reward) {
    case ADTYPE::MoreTime:
        HideLevelHard();
        if (race) {
            // Raised before the configuration is requested, so a limit of 60 s is already 90 when
            // the race is set up.
            race->maxTime += 30;
            race->RequestGameStartConfig();
        }
        Toast("+ 30s");
        break;
    case ADTYPE::MoreNitro:
        HideLevelHard();
        if (race) race->OnExtraNitro();
        // Saved after the race has handled the reward, so what it changed is part of the save.
        SaveAdPaidProgress();
        Toast("GET 2 NITRO");
        break;
    case ADTYPE::MoreSpeed:
        // Shuts out further rewards but leaves the panel's object on; the next OnResetStatus
        // switches it off.
        levelHardOpen_ = false;
        if (GameManager* gm = GameManager::Instance()) gm->TrySupperCar();
        break;
    default: break;
    }
}

// ---- pause ------------------------------------------------------------------------------

void UIIngameController::OnPauseClick() {
    Sound<&SoundFX::ClickSnd>();
    PauseAction();
}

void UIIngameController::PauseAction() {
    GameRaceController* race = raceController.get();
    // Without a running race there is nothing to pause, so the menu does not open during a
    // countdown or over a race that is already paused.
    if (!race || !race->isRace()) return;
    race->PauseGame(true);
    if (UIManager* ui = UIManager::Instance()) ui->ShowSetting(true);
}

void UIIngameController::OnAppStateChanged(bool foreground) {
    Ref<UIIngameController> self(this);
    // The system may report the change outside the main thread, and UI objects belong to it. The
    // Ref is checked when the queue runs, because the HUD may be gone by then.
    MainThreadDispatcher::Enqueue([self, foreground] {
        if (UIIngameController* h = self.get()) h->AppStateOnMainThread(foreground);
    });
}

void UIIngameController::AppStateOnMainThread(bool foreground) {
    if (!isActiveAndEnabled()) return;  // listens only while the in-race screen is up
    if (!foreground) {
        appPause = true;
        return;
    }
    // Leaving may set appPause twice, once for focus and once for pause. The first signal on the
    // way back clears it and opens the menu; the second finds it false and stops here.
    if (!appPause) return;
    appPause = false;
    // The menu opens on return, not on leaving. A running lesson has already stopped time and
    // keeps the screen to itself.
    if (!isUSeTutorial) PauseAction();
}

void UIIngameController::OnResumeGame() {
    GameRaceController* race = raceController.get();
    // A race that is already running must not get a second countdown.
    if (race && race->isRace()) return;
    StartSequence(ResumeSequence());
}

Sequence UIIngameController::ResumeSequence() {
    SetActive(inputPannel, false);
    // The countdown comes once the pause menu has faded out, so it never shows through it
    // (at most a second: a menu that stays up does not hold the race).
    auto menuUp = [] {
        UIManager* ui = UIManager::Instance();
        pupSetting* menu = ui ? ui->Settings.get() : nullptr;
        return menu && menu->gameObject()->activeInHierarchy();
    };
    // Counts real time, since game time may stand still under the menu. With frames of 0.02 s, a
    // menu that stays up is given up after about 50 of them.
    for (float waited = 0; waited < kMenuFadeWait && menuUp(); waited += Time::unscaledDeltaTime()) co_await NextFrame();
    SetActive(countDownPannel, true);
    co_await CountDownTexts();
    SetActive(countDownPannel, false);
    SetActive(inputPannel, true);
    // The race goes on after the countdown, not before it. The layout is then read again, so a
    // steering choice changed during the pause takes effect.
    if (GameRaceController* race = raceController.get()) race->PauseGame(false);
    LoadInGameControler();
}

void UIIngameController::OnSwtichCameraClick() {
    Sound<&SoundFX::ClickSnd>();
    if (GameRaceController* race = raceController.get()) race->CameraSwitcher();
}

void UIIngameController::ClearCached() {
    if (KRT::InputManager* input = inputManager.get()) input->ClearCached();
}

// ---- tutorials and the steering choice ------------------------------------------------------------

void UIIngameController::ShowTutorialDestroyBot(bool isLeft, Transform* target) {
    TutorialIngameManager* overlay = tutorialManager.get();
    // Leaves before the flag is raised: the overlay's OnClick is what clears it, so without an
    // overlay it would stay set and block the pause menu on return to the app.
    if (!overlay) return;
    isUSeTutorial = true;
    // Comes before the lesson is opened. The overlay's Awake runs on its first activation and
    // resets tutorialID; in the other order the lesson would lose its id.
    overlay->gameObject()->SetActive(true);
    overlay->StartTutorialDestroyBot(isLeft, isLeft ? leftSteerBtn.get() : rightSteerBtn.get(), target);
}

void UIIngameController::ShowTutorialUseNitro(Transform* target) {
    TutorialIngameManager* overlay = tutorialManager.get();
    if (!overlay) return;
    isUSeTutorial = true;
    overlay->gameObject()->SetActive(true);
    // Without a nitro button null is passed, and the hand shows up where it last was.
    overlay->StartTutorialUseNitro(nitroBtn ? RectTransform::Of(nitroBtn->transform()) : nullptr, target);
}

void UIIngameController::ShowTutorialPlayerDead(Transform* target) {
    TutorialIngameManager* overlay = tutorialManager.get();
    if (!overlay) return;
    isUSeTutorial = true;
    overlay->gameObject()->SetActive(true);
    overlay->StartTutorialPlayerDead(thothtleBtn.get(), target);
}

// The overlay's own OnClick ends the lesson but leaves its object active for the fade; this call
// switches it off.
void UIIngameController::OnFinishTutorial() { SetActive(tutorialManager.get(), false); }

Sequence UIIngameController::ShowSelectControlUI() {
    if (SelectControl* panel = selectControlUI.get()) {
        // Resets the ticks and the backdrop before the panel is switched on, so the last choice is
        // not seen for a frame.
        panel->OnStartShow();
        panel->gameObject()->SetActive(true);
        // Ends after the frame, not after the choice. The start is held until the player's tap
        // leads to SelectControlDone.
        co_await EndOfFrame();
        co_return;
    }
    // No panel: the saved choice stays and the race configuration runs at once.
    SelectControlDone();
    co_await NextFrame();
}

void UIIngameController::SelectControlDone() {
    // The same request that OnContinueGame makes; the tap on the steering panel and the path
    // without a panel both arrive here.
    if (GameRaceController* race = raceController.get()) race->RequestGameStartConfig();
}
