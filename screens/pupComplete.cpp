/*
 * Fills the race-complete screen, pays its reward and plays the sequence that reveals it. One of
 * five fill methods runs before the screen shows: it sends a computed reward through Fill, writes
 * the texts of its mode and ends in Pay. Once the screen is up, control passes from
 * _OnShowCompleted through CountUp and ShowTitle to ShowButtons, each step started by the callback
 * of the one before, or directly when that piece is absent. The callbacks carry the number of
 * their show and stop once show_ has moved on. The buttons and the ad reward end in BackToGara,
 * which picks the garage or a restart.
 */
#include "screens/pupComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/io/Device.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/app/TextExtension.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "screens/CompleteReward.h"
#include "screens/PopupLevelUp.h"
#include "screens/UIGiftBox.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

#include <string>

using namespace engine;

namespace {

constexpr float kCountTime = 0.5f;  // s
constexpr int kVibrationMs = 200;

// Switches the whole game object that holds the component; an empty reference does nothing. A
// Ref<GameObject> takes the plain overload below, since a non-template match wins over a template.
template <class T>
void SetShown(const Ref<T>& r, bool on) {
    if (T* t = r.get()) t->gameObject()->SetActive(on);
}
void SetShown(const Ref<GameObject>& r, bool on) {
    if (GameObject* go = r.get()) go->SetActive(on);
}
void Set(const Ref<Text>& r, const std::string& text) {
    if (Text* t = r.get()) t->SetText(text);
}
// A missing sprite leaves the picture as it was, so an unassigned asset does not blank the image.
void Face(const Ref<Image>& r, const SpritePtr& sprite) {
    if (Image* img = r.get(); img && sprite) img->sprite = sprite;
}

// Changes ASCII letters only, by their place in the alphabet: 'c' is 2 past 'a' and becomes 'A' +
// 2, which is 'C'. Digits, spaces and the bytes of multi-byte characters pass through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

// ---- lifecycle --------------------------------------------------------------------------

void pupComplete::Start() {
    if (Text* t = toltalGold.get()) t->color = Color(0, 1, 0, 1);
    Ref<pupComplete> self(this);
    // Clearing the listeners first keeps one handler per button, so a tap cannot run a method
    // twice. The listener copies the reference and the method, because the locals of Start are
    // gone when the tap comes.
    auto bind = [&self](Button* b, void (pupComplete::*fn)()) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, fn] {
            if (pupComplete* p = self.get()) (p->*fn)();
        });
    };
    bind(homeBtn.get(), &pupComplete::OnHomeClick);
    bind(nextBtn.get(), &pupComplete::OnNextClick);
    bind(watchAdsBtn.get(), &pupComplete::OnWatchAds);
}

void pupComplete::OnEnable() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) {
        Ref<pupComplete> self(this);
        rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE type) {
            if (pupComplete* p = self.get()) p->OnReward(type);
        });
    }
}

void pupComplete::OnDisable() {
    // Gift box, count-up and title callbacks still on their way now fail their check, so a closed
    // screen is not revealed further.
    ++show_;
    // ShowButtons shakes this same transform; its tweens must not go on moving a hidden panel.
    if (GameObject* c = content.get()) DOKill(c->transform());
    rewardToken_.Reset();
}

// Keeps both managers for later. The methods that need them fall back to the global instance when
// the reference is empty, so the screen also works if this was not called.
void pupComplete::OnStartGame(DataManager* _dataManager, UIManager* _uIManager) {
    dataManager = _dataManager;
    uIManager = _uIManager;
    if (PopupLevelUp* level = popupLevelUp.get())
        level->OnStartGame(_dataManager, content ? content->transform() : nullptr);
}

// ---- filling ----------------------------------------------------------------------------

void pupComplete::OnPrepareShow() {
    if (UIGiftBox* gift = uIGiftBox.get()) gift->PreAnimIn();
    SetShown(content, false);
    SetShown(titleTextAnim, false);
    if (PopupLevelUp* level = popupLevelUp.get()) level->PrepareShow();
    SetShown(dualCupImage, false);
    // Reads currentMode, so Fill has to store the new mode before it calls this; otherwise the
    // label would follow the last race.
    SetShown(resultTitleText, currentMode != ModeOption::Dual);
}

// Has to come first in a fill method: it zeroes the value texts, so a value written earlier would
// be lost, and it copies the totals that Pay reads afterwards.
void pupComplete::Fill(ModeOption mode, const CompleteReward& reward, float distance, float _point) {
    for (const Ref<Text>* t : {&missionGold, &timeRemain, &resultInforText, &timeGold, &distanceText,
                               &distanceGoldText, &point, &pointGold, &toltalGold})
        Set(*t, "0");
    currentMode = mode;
    OnPrepareShow();
    distacneGoldValue = reward.distacneGoldValue;
    timeRemainGoldValue = reward.timeRemainGoldValue;
    pointGoldValue = reward.pointGoldValue;
    missGoldValue = reward.missGoldValue;
    scaleAdsValue = reward.scaleAdsValue;
    totalBaseValue = reward.totalBaseValue;
    totalGoldScaleValue = reward.totalGoldScaleValue;
    Set(scaleNumber, "X" + std::to_string(scaleAdsValue) + " COIN");
    Set(distanceText, Helpers::FormatDistance(distance));
    Set(point, Format("{0}", _point));
    SetShown(timeGroup, mode != ModeOption::Dual);
    // Reopens the single ad payout and the single way out for this race.
    x3Paid_ = false;
    left_ = false;
}

// Hands the base gold to the game manager, either by the dual route, with the crash flag and no
// diamonds, or by the ordinary one. The explicit save below depends on the amounts: a base of 100
// with 0 diamonds skips it, while a base of 100 with 2 diamonds, or a base of 0, makes it.
void pupComplete::Pay(int diamond, bool nextLevel, bool dual, bool crash) {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("[pupComplete] no game manager; the race's reward is not paid");
        return;
    }
    if (dual) gm->SaveDataComleteDual(totalBaseValue, 0, nextLevel, crash);
    else gm->SaveDataComlete(totalBaseValue, diamond, nextLevel);
    // The gold change saves, but before the diamonds are added, and no gold means no
    // save: the level, experience and diamonds just paid would wait for the next save,
    // and a player who quits here would lose them.
    if (totalBaseValue == 0 || diamond != 0)
        if (DataManager* dm = dataManager ? dataManager.get() : DataManager::Instance()) dm->Save();
}

void pupComplete::SetNextFace(bool next) {
    Face(nextBtnImage, next ? nextSprite : replaySpite);
    Set(nextBtnText, next ? "NEXT" : "REPLAY");
}

// The remaining time appears twice, on the third line and as the headline. Pay comes last with
// nextLevel true, in step with the NEXT face.
void pupComplete::PrepareDataMission(float distance, float _timeRemain, float _point, int _level) {
    currentLevel = _level;
    Fill(ModeOption::Mission, CompleteReward::ForLevel(distance, _timeRemain, _point, _level), distance, _point);
    Set(titleTextAnim, "MISSION COMPLETED!");
    SetNextFace(true);
    Set(line1Text, "Mission");
    Face(line1Image, goldSprite);
    Set(line3Text, "Time remaining");
    Set(timeRemain, Helpers::FormatSecondsUI(_timeRemain));
    Set(resultTitleText, "TIME REMAINING");
    Set(resultInforText, Helpers::FormatSecondsUI(_timeRemain));
    showGift = true;
    Pay(0, true, false, false);
}

// Computes the reward by the same level rule as a mission. The headline differs: it shows the
// challenge type in capitals over its target number, and the remaining time stays on the third
// line only.
void pupComplete::PrepareCompleteChallenge(float distance, float _timeRemain, float _point, int _level,
                                           ChallangeType _challangeType, int _target) {
    currentLevel = _level;
    Fill(ModeOption::Challenge, CompleteReward::ForLevel(distance, _timeRemain, _point, _level), distance, _point);
    Set(titleTextAnim, "CHALLENGE COMPLETED!");
    SetNextFace(true);
    Set(line1Text, "Challenge");
    Face(line1Image, goldSprite);
    Set(line3Text, "Time");
    Set(timeRemain, Helpers::FormatSecondsUI(_timeRemain));
    Set(resultTitleText, Upper(ToString(_challangeType)));
    Set(resultInforText, std::to_string(_target));
    showGift = true;
    Pay(0, true, false, false);
}

// The third line, used for time in level races, shows the collected gold here, and the first line
// turns to diamonds. No level comes in, so currentLevel keeps its former value. REPLAY matches the
// false that Pay gets for nextLevel.
void pupComplete::OnPrepareCompleteEndless(float distance, float _point, int _gold, int _diamond) {
    Fill(ModeOption::Endless, CompleteReward::ForCollected(distance, _point, _gold, _diamond), distance, _point);
    Set(titleTextAnim, "ENDLESS COMPLETED!");
    SetNextFace(false);
    Set(line1Text, "Diamond");
    Face(line1Image, diamondSprite);
    Set(line3Text, "Gold collected");
    Set(timeRemain, std::to_string(_gold));
    Set(resultTitleText, "TOTAL DISTANCE");
    Set(resultInforText, Helpers::FormatDistance(distance));
    showGift = true;
    Pay(_diamond, false, false, false);
}

// Filled like an endless run but paid with nextLevel true, so the button reads NEXT. No remaining
// time is passed in, and the headline is the fixed text 00:00.
void pupComplete::OnPrepareCompleteSpeacialLevel(float distance, float _point, int _gold, int _diamond) {
    Fill(ModeOption::Special, CompleteReward::ForCollected(distance, _point, _gold, _diamond), distance, _point);
    Set(titleTextAnim, "MISSION COMPLETED!");
    SetNextFace(true);
    Set(line1Text, "Diamond");
    Face(line1Image, diamondSprite);
    Set(line3Text, "Gold collected");
    Set(timeRemain, std::to_string(_gold));
    Set(resultTitleText, "TIME REMAINING");
    Set(resultInforText, "00:00");
    showGift = true;
    Pay(_diamond, true, false, false);
}

// Wins and losses both come here: _canWin picks the title, cup and button face and also tells Pay
// whether to move to the next level. A crash skips the gift box, so the count-up starts as soon as
// the screen is up.
void pupComplete::OnPrepareCompleteDual(bool _canWin, int _level, float distance, float _point, bool _isCrash) {
    currentLevel = _level;
    Fill(ModeOption::Dual, CompleteReward::ForDual(_canWin, _level, distance, _point), distance, _point);
    if (titleTextAnim && dualCupImage) {
        Set(titleTextAnim, _canWin ? "DUAL COMPLETED!" : "DUAL FAIL!");
        Face(dualCupImage, _canWin ? dualWinSprite : dualFailSprite);
        SetNextFace(_canWin);
    }
    Set(line1Text, "Bonus");
    Face(line1Image, goldSprite);
    showGift = !_isCrash;
    Pay(0, _canWin, true, _isCrash);
}

// ---- the show ---------------------------------------------------------------------------

void pupComplete::_OnShowCompleted() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance())
        ads->ShowMrec(Pelko::MrecName::Mrec_End_Level, true);
    // Callbacks created below carry this new number, so one left from an earlier show cannot
    // match.
    unsigned show = ++show_;
    UIGiftBox* gift = uIGiftBox.get();
    if (!showGift || !gift) {
        CountUp(show);
        return;
    }
    // The panel stays hidden while the gift box plays; its callback reaches CountUp, which shows
    // the panel.
    SetShown(content, false);
    gift->gameObject()->SetActive(true);
    Ref<pupComplete> self(this);
    gift->OnShowGiftBox([self, show] {
        if (pupComplete* p = self.get()) p->CountUp(show);
    });
}

// Shows the panel without its buttons and runs the reward numbers up from 0 side by side. They all
// take kCountTime, so the callback on the total marks the end of the whole count.
void pupComplete::CountUp(unsigned show) {
    if (show != show_) return;
    SetShown(homeBtn, false);
    SetShown(watchAdsBtn, false);
    SetShown(nextBtn, false);
    SetShown(content, true);
    if (SoundFX* fx = SoundFX::Instance()) fx->winCongratulationSnd(Vector3(0.0f), 20);
    TextExtension::DONumber(missionGold.get(), kCountTime, 0, static_cast<float>(missGoldValue), nullptr);
    TextExtension::DONumber(distanceGoldText.get(), kCountTime, 0, static_cast<float>(distacneGoldValue), nullptr);
    TextExtension::DONumber(timeGold.get(), kCountTime, 0, static_cast<float>(timeRemainGoldValue), nullptr);
    TextExtension::DONumber(pointGold.get(), kCountTime, 0, static_cast<float>(pointGoldValue), nullptr);
    Ref<pupComplete> self(this);
    auto counted = [self, show] {
        if (pupComplete* p = self.get()) p->ShowTitle(show);
    };
    if (Text* total = toltalGold.get())
        TextExtension::DONumber(total, kCountTime, 0, static_cast<float>(totalBaseValue), counted);
    if (UIManager* ui = uIManager ? uIManager.get() : UIManager::Instance()) ui->ShowWinParticle(true);
    // Without a total text nothing carries the callback, and the title and buttons would not come;
    // the next step starts at once instead.
    if (!toltalGold) counted();
}

void pupComplete::ShowTitle(unsigned show) {
    if (show != show_) return;
    UIScaleAnimBase* anim = animTransform.get();
    if (anim) anim->PreAnim();
    SetShown(titleTextAnim, true);
    if (currentMode == ModeOption::Dual) SetShown(dualCupImage, true);
    // Without its pop-in the title just appears: the buttons must come either way.
    if (!anim) {
        ShowButtons(show);
        return;
    }
    Ref<pupComplete> self(this);
    anim->ExcuteAnim([self, show] {
        if (pupComplete* p = self.get()) p->ShowButtons(show);
    });
}

// Brings back the buttons that CountUp hid. A change that keeps the sequence from reaching this
// step leaves the player on the result with no button to press.
void pupComplete::ShowButtons(unsigned show) {
    if (show != show_) return;
    Device::Vibrate(kVibrationMs);
    SetShown(homeBtn, true);
    SetShown(watchAdsBtn, true);
    SetShown(nextBtn, true);
    if (SoundFX* fx = SoundFX::Instance()) fx->vibrateSnd(Vector3(0.0f), 20);
    if (GameObject* c = content.get()) PopupLevelUp::ShakePanel(c->transform());
    if (PopupLevelUp* level = popupLevelUp.get()) level->_OnShowCompleted();
}

void pupComplete::_OnHideStart() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_End_Level);
    if (PopupLevelUp* level = popupLevelUp.get()) level->StopParticle();
}

// ---- buttons and the ad -----------------------------------------------------------------

void pupComplete::OnHomeClick() {
    backGara = true;
    if (UIManager* ui = uIManager ? uIManager.get() : UIManager::Instance()) ui->ShowWinParticle(false);
    BackToGara();
}

// Next and Replay share this handler. With backGara false, BackToGara restarts the race unless a
// newly unlocked feature is due.
void pupComplete::OnNextClick() {
    backGara = false;
    if (UIManager* ui = uIManager ? uIManager.get() : UIManager::Instance()) ui->ShowWinParticle(false);
    BackToGara();
}

// No callback is passed, because the reward arrives through the OnRewardComplete subscription.
// backGara is set beforehand, so the paid reward leads on to the garage.
void pupComplete::OnWatchAds() {
    backGara = true;
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowReward(Pelko::ADTYPE::X3Gold, nullptr);
}

// Rewards of other types come through the same subscription and are dropped. With a base of 100
// and a scaled total of 300, the 100 is already paid and 200 is added here. x3Paid_ is set before
// the payment, so a repeated broadcast adds nothing.
void pupComplete::OnReward(Pelko::ADTYPE type) {
    if (type != Pelko::ADTYPE::X3Gold) return;
    if (x3Paid_) {
        Log::Warning("[pupComplete] X3Gold already paid for this race; ignored");
        return;
    }
    x3Paid_ = true;
    if (UIManager* ui = uIManager ? uIManager.get() : UIManager::Instance()) ui->ShowWinParticle(false);
    // The base was paid when the screen was filled; the ad adds the rest of the multiple.
    if (GameManager* gm = GameManager::Instance()) gm->OnX3Gold(totalGoldScaleValue - totalBaseValue);
    BackToGara();
}

void pupComplete::BackToGara() {
    if (left_) return;  // a second tap while the screen goes away
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("[pupComplete] no game manager; staying on the result");
        return;
    }
    // Set only once a manager is found, so without one the buttons stay usable for another try.
    left_ = true;
    if (backGara) {
        gm->LoadCarGarage();
        return;
    }
    DataManager* dm = dataManager ? dataManager.get() : DataManager::Instance();
    if (dm) {
        const int level = dm->_gameData.playerLevel;
        // The level must equal the unlock level exactly. Taking Dual alone, with its unlock at 5
        // and its tutorial not done, level 5 goes to the garage, while 4 or 6 restarts.
        const GameConfig& config = dm->_gameConfig;
        // A feature unlocked by this race is introduced in the garage.
        bool unlockDue = (!dm->GetTutorialStatus(TutorialID::UnlockEndless) && level == config.levelUnlockEndless) ||
                         (!dm->GetTutorialStatus(TutorialID::UnlockDual) && level == config.levelUnlockDual) ||
                         (!dm->GetTutorialStatus(TutorialID::UnlockChallenge) && level == config.levelUnlockChallenge);
        if (unlockDue) {
            gm->LoadCarGarage();
            return;
        }
    }
    gm->OnRestart(false);
}
