/*
 * Plays the result of a race on two experience sliders that move as a pair. OnStartGame stores the
 * level and fraction to start from, PrepareShow draws them, and _OnShowCompleted compares them
 * with the data hub and starts the animation. A level-up runs as a chain of callbacks, AfterFull,
 * AfterRefill and AfterBadge, and these carry the run number they were started with. A new show or
 * a disable raises run_, so a callback left over from before finds a different number and stops.
 */
#include "screens/PopupLevelUp.h"

#include "engine/core/GameObject.h"
#include "engine/io/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/app/TextExtension.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "vehicle/audio/SoundFX.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kBarTime = 0.5f;    // s
constexpr float kLevelCount = 0.1f; // s
constexpr int kVibrationMs = 200;

// The tween holds a Ref, so a slider destroyed in mid-move reads as 0 and is no longer written.
// SetTarget is what lets DOKill(bar) find this tween, and unscaled time keeps it moving while game
// time is stopped.
Tween BarTo(Slider* bar, float to, float duration) {
    Ref<Slider> target(bar);
    return Tween::To([target] { return target ? target->value() : 0.0f; },
                     [target](float v) {
                         if (Slider* s = target.get()) s->SetValue(v);
                     },
                     to, duration)
        .SetTarget(bar)
        .SetUpdate(TweenUpdate::Unscaled);
}

} // namespace

// Call this before the race changes the player data: the level and fraction stored here are what
// the next show animates away from.
void PopupLevelUp::OnStartGame(DataManager* _dataManager, Transform* _parentTransform) {
    dataManager = _dataManager;
    parentTransform = _parentTransform;
    lastLevel = _dataManager ? _dataManager->_gameData.playerLevel : 1;
    lastExp = Fraction();
}

// Experience 50 of a target of 200 gives 0.25. A target of 0 or less, or a result that is not
// finite, gives 0, so a slider never receives NaN.
float PopupLevelUp::Fraction() const {
    DataManager* dm = dataManager.get();
    if (!dm) return 0;
    float target = dm->targetExp();
    float f = target > 0 ? dm->_gameData.currentExp / target : 0;
    return std::isfinite(f) ? f : 0;
}

void PopupLevelUp::SetBars(float value) {
    if (Slider* a = levelProcess.get()) a->SetValue(value);
    if (Slider* b = levelProcess2.get()) b->SetValue(value);
}

// Draws the stored values and not the hub's, which may already hold the new ones; otherwise the
// bars would have no distance left to move.
void PopupLevelUp::PrepareShow() {
    if (Text* t = levelText.get()) t->SetText(std::to_string(lastLevel));
    if (levelProcess && levelProcess2) SetBars(lastExp);
    if (UIScaleAnimBase* badge = levelAnim.get()) badge->gameObject()->SetActive(false);
}

void PopupLevelUp::_OnShowCompleted() {
    Slider* a = levelProcess.get();
    Slider* b = levelProcess2.get();
    if (!levelText || !a || !b) return;
    if (ParticleSystem* p = expParticle.get()) p->Play();
    if (ParticleSystem* p = expParticle2.get()) p->Play();
    DOKill(a);
    DOKill(b);
    DataManager* dm = dataManager.get();
    int level = dm ? dm->_gameData.playerLevel : lastLevel;
    float exp = Fraction();
    // Killing the bars' tweens does not reach a badge animation still under way, so the new number
    // is what makes its callback harmless.
    unsigned run = ++run_;
    fromLevel_ = lastLevel;
    shownLevel_ = level;
    shownExp_ = exp;
    Ref<PopupLevelUp> self(this);
    // Only the first bar carries the callback, as both run for the same time. Several levels at
    // once still fill the bars a single time: from 3 to 5 there is one fill, then the number
    // counts to 5.
    if (level > lastLevel) {
        BarTo(a, 1, kBarTime).SetEase(Ease::InFlash).OnComplete([self, run] {
            if (PopupLevelUp* p = self.get()) p->AfterFull(run);
        });
        BarTo(b, 1, kBarTime).SetEase(Ease::InFlash);
    } else {
        BarTo(a, exp, kBarTime);
        BarTo(b, exp, kBarTime);
    }
    // Stored at once, so a repeated show does not replay the level-up. The later steps therefore
    // use fromLevel_, shownLevel_ and shownExp_.
    lastLevel = level;
    lastExp = exp;
}

void PopupLevelUp::AfterFull(unsigned run) {
    Slider* a = levelProcess.get();
    Slider* b = levelProcess2.get();
    if (run != run_ || !a || !b) return;
    // The refill starts from the bars' current value, so they must be emptied before the tweens
    // are made.
    SetBars(0);
    BarTo(a, shownExp_, kBarTime);
    Ref<PopupLevelUp> self(this);
    BarTo(b, shownExp_, kBarTime).OnComplete([self, run] {
        if (PopupLevelUp* p = self.get()) p->AfterRefill(run);
    });
}

void PopupLevelUp::AfterRefill(unsigned run) {
    if (run != run_) return;
    if (Text* t = levelTextAnim.get()) t->SetText(std::to_string(shownLevel_));
    UIScaleAnimBase* badge = levelAnim.get();
    // Without a badge the chain goes straight on, so the vibration, the shake and the count still
    // happen.
    if (!badge) {
        AfterBadge(run);
        return;
    }
    badge->gameObject()->SetActive(true);
    badge->PreAnim();
    Ref<PopupLevelUp> self(this);
    badge->ExcuteAnim([self, run] {
        if (PopupLevelUp* p = self.get()) p->AfterBadge(run);
    });
}

void PopupLevelUp::AfterBadge(unsigned run) {
    if (run != run_) return;
    Device::Vibrate(kVibrationMs);
    if (SoundFX* fx = SoundFX::Instance()) fx->vibrateSnd(Vector3(0.0f), 20);
    ShakePanel(parentTransform.get());
    // Counts from fromLevel_ because lastLevel already equals the new level by now.
    TextExtension::DONumber(levelText.get(), kLevelCount, static_cast<float>(fromLevel_),
                            static_cast<float>(shownLevel_), nullptr);
}

void PopupLevelUp::ShakePanel(Transform* panel) {
    if (!panel) return;
    // Ends a shake still running, so that two of them never write the panel's position together.
    DOKill(panel);
    ShakeSettings shake;
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.snapping = false;
    shake.fadeOut = true;
    shake.mode = ShakeRandomness::Full;
    // Flat: a UI panel moves in its plane only.
    DOShakePosition(panel, 0.5f, Vector3(10, 10, 0), shake).SetUpdate(TweenUpdate::Unscaled);
}

void PopupLevelUp::StopParticle() {
    if (ParticleSystem* p = expParticle.get()) p->Stop();
}

void PopupLevelUp::OnDisable() {
    // Comes first, so anything the kills below or the badge might still call back is already out
    // of date.
    ++run_;
    if (Slider* a = levelProcess.get()) DOKill(a);
    if (Slider* b = levelProcess2.get()) DOKill(b);
    if (Text* t = levelText.get()) {
        TweenManager::Kill(TweenId(t));
        DOKill(t);
        DOKill(t->transform());
    }
}
