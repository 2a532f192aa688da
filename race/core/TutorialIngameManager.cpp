/*
 * Runs one lesson at a time over a frozen race. Each StartTutorial call goes through Open, which
 * sets up the texts, marker and dimmer and stops time, and then either points the hand or starts
 * the tilt variant. The hand's tap, the timer and the tilt check all end in OnClick, which undoes
 * the freeze and reports to GameController. tutorialID ties the two halves together: Open sets it,
 * and OnClick takes and clears it.
 */
#include "race/core/TutorialIngameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Utf8.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/UIIngameController.h"

using namespace engine;

namespace {

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <typename T>
void Show(const Ref<T>& c, bool on) {
    // Switches the whole game object, so the children of the component go with it.
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}
void SetAlpha(Image* image, float alpha) {
    if (!image) return;
    Color c = image->color;
    c.a = alpha;
    image->color = c;
}

} // namespace

std::string TutorialIngameManager::LessonText(TutorialID id) {
    switch (id) {
    case TutorialID::UseNitro: return "USE NITRO TO MAKE YOU MORE POWERFUL!";
    case TutorialID::DestroyBot: return utf8::UpperAscii("Destroy this car by kicking its head!");
    case TutorialID::PlayerDead: return utf8::UpperAscii("Try this and see the result!");
    default: return "";
    }
}

// World axes, added to the car's position before projection. A DestroyBot car at (2, 0, 50) gets
// its marker at (2, 1, 56); a nitro lesson marks the car's own position.
Vector3 TutorialIngameManager::MarkerOffset(TutorialID id) {
    switch (id) {
    case TutorialID::DestroyBot: return Vector3(0, 1, 6);
    case TutorialID::PlayerDead: return Vector3(0, 1, 4);
    default: return Vector3(0.0f);
    }
}

void TutorialIngameManager::Awake() {
    if (Button* hand = handFocus.get()) {
        hand->onClick.RemoveAllListeners();
        hand->onClick.AddListener([this] { OnClick(); });
    }
    tutorialID = TutorialID::None;
}

void TutorialIngameManager::StartTutorialDestroyBot(bool isLeft, RectTransform* targetBtn, Transform* target) {
    Open(TutorialID::DestroyBot, target);
    const DataManager* dm = dataManager.get();
    bool tilt = dm && dm->_gameData.controlVihecle == ControlVihecle::TiltSteering;
    // A tilt player without a tilt icon gets the hand instead. That lesson then waits for the tap,
    // since the timer and the tilt check are started in StartTiltLesson alone.
    if (tilt && tiltIcon) StartTiltLesson(isLeft);
    else PointAt(targetBtn);
}

void TutorialIngameManager::StartTutorialUseNitro(RectTransform* targetNitro, Transform* target) {
    Open(TutorialID::UseNitro, target);
    PointAt(targetNitro);
}

void TutorialIngameManager::StartTutorialPlayerDead(RectTransform* targetBtn, Transform* target) {
    Open(TutorialID::PlayerDead, target);
    PointAt(targetBtn);
}

void TutorialIngameManager::Open(TutorialID id, Transform* target) {
    if (!dataManager) dataManager = DataManager::Instance();
    if (!uIIngameController) uIIngameController = GetComponentInParent<UIIngameController>(true);
    if (!m_canvas) m_canvas = GetComponentInParent<Canvas>(true);
    tutorialID = id;
    // A timer left from an earlier tilt lesson would otherwise close this one in the middle.
    _tween.Kill();
    Show(tiltIcon.get(), false);
    Log::Info("[TutorialIngameManager] lesson " + std::string(ToString(id)));

    if (RectTransform* marker = targetAnim.get()) {
        if (target) {
            Vector2 at = Helpers::WorldToCanvas(m_canvas.get(), target->position() + MarkerOffset(id), nullptr);
            marker->SetAnchoredPosition(at);
        }
        marker->gameObject()->SetActive(true);
    }
    if (Text* text = description.get()) {
        text->SetText(LessonText(id));
        text->gameObject()->SetActive(true);
    }
    if (Image* bg = backGround.get()) {
        // OnClick fades the dimmer out over half a second; a lesson opened within that time would
        // have its new alpha pulled back to 0.
        DOKill(bg);
        bg->gameObject()->SetActive(true);
        SetAlpha(bg, kBackgroundAlpha);
    }
    Time::SetTimeScale(0);
}

void TutorialIngameManager::PointAt(RectTransform* button) {
    Button* hand = handFocus.get();
    if (!hand) return;
    // With no button given, the hand is still shown, at its last position, so the lesson can be
    // tapped away.
    if (button) hand->transform()->SetPosition(button->position());
    SetHandShown(true);
    if (Animator* anim = hand->GetComponent<Animator>(); anim && anim->HasState("point")) anim->Play("point");
}

// The hand keeps its object (and so its animator, which rocks the tilt icon) while it is
// hidden: only its pictures and its button go.
void TutorialIngameManager::SetHandShown(bool on) {
    Button* hand = handFocus.get();
    if (!hand) return;
    // OnClick switches the hand's whole object off. It has to be on again even when the hand stays
    // invisible, or its animator could not run.
    hand->gameObject()->SetActive(true);
    hand->SetEnabled(on);
    for (Graphic* g : hand->GetComponentsInChildren<Graphic>(true)) g->SetEnabled(on);
}

void TutorialIngameManager::StartTiltLesson(bool isLeft) {
    tiltLeft_ = isLeft;
    Show(tiltIcon.get(), true);
    // Comes before Play, because this call also reactivates the object that carries the animator.
    SetHandShown(false);
    if (Button* hand = handFocus.get())
        if (Animator* anim = hand->GetComponent<Animator>()) anim->Play(isLeft ? "tiltLeft" : "tiltRight");
    // Real time, as game time stands still during the lesson.
    openedAt_ = Time::realtimeSinceStartup();
    // The last argument makes the timer unscaled; at time scale 0 a scaled one would never end.
    // The same tween also polls the tilt on each update, so killing it stops both.
    _tween = Tween::DelayedCall(kAutoContinueTime, [this] { OnClick(); }, true);
    _tween.SetTarget(this).OnUpdate([this] { CheckTilt(); });
}

void TutorialIngameManager::CheckTilt() {
    // Keeps a lean the player already had while steering from closing the lesson before it can be
    // read.
    if (Time::realtimeSinceStartup() - openedAt_ <= kTiltGraceTime) return;
    float x = Input::acceleration().x;
    // The tilt must go toward the car: in a left lesson x = -0.25 closes it, while -0.2 exactly or
    // +0.25 does not.
    if ((tiltLeft_ && x < -kTiltThreshold) || (!tiltLeft_ && x > kTiltThreshold)) OnClick();
}

void TutorialIngameManager::OnClick() {
    _tween.Kill();
    Time::SetTimeScale(1);
    if (UIIngameController* hud = uIIngameController.get()) hud->isUSeTutorial = false;

    if (Button* hand = handFocus.get()) hand->gameObject()->SetActive(false);
    Show(targetAnim, false);
    Show(description, false);
    Show(tiltIcon.get(), false);
    if (Image* bg = backGround.get()) {
        DOKill(bg);
        // Unscaled, so a pause right after the tap does not leave the screen half dimmed.
        DOFade(bg, 0, kFadeOutTime).SetUpdate(true);
    }

    // Taken and cleared before the race is called. A repeated OnClick finds None and leaves at the
    // default case, so the race is told once and the lesson is saved once.
    const TutorialID done = tutorialID;
    tutorialID = TutorialID::None;
    GameController* game = GameController::Instance();
    switch (done) {
    case TutorialID::UseNitro:
        if (game) game->TutorialUseNitro();
        break;
    case TutorialID::PlayerDead:
        if (game) game->TutorialPlayerDead();
        break;
    case TutorialID::DestroyBot:
        if (game) game->AutoDestroyCar();
        break;
    default: return;
    }
    if (!dataManager) dataManager = DataManager::Instance();
    if (DataManager* dm = dataManager.get()) dm->SetTutorialDone(done);
}
