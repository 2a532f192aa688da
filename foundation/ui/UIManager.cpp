/*
 * Switches the UI between full screens by state and opens popups over them. OnStartGame fills the
 * references the scene left empty and files the screens in gameStatesUI, which SetUIActive then
 * reads, so it has to run before the first switch. lastStateActive is shared by the switch, the
 * loading screen and isRace. Popups outside the map go straight to their own Show, while the
 * OnPrepare calls only hand over result data and show nothing. The static root taken here is what
 * popupBase measures its slide positions against.
 */
#include "foundation/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIToast.h"
#include "foundation/ui/popupBase.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "garage/pupGarage.h"
#include "race/core/TutorialManager.h"
#include "race/core/UIIngameController.h"
#include "race/core/pupIngame.h"
#include "screens/PlayerResultStats.h"
#include "screens/PupAge.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/UIPopupEvent.h"
#include "screens/UIPopupResultEvent.h"
#include "screens/UISelectLevel.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"
#include "screens/pupSetting.h"

using namespace engine;

namespace {

// A reference set in the scene wins; only an empty one is searched for. Passing true includes
// inactive objects, which matters because screens and popups are inactive while hidden. With no
// match the field stays null, so later code tests it before use.
template <typename T>
void FindWhenUnset(Ref<T>& field) {
    if (!field) field = FindObjectOfType<T>(true);
}

} // namespace

void UIManager::Awake() {
    // Returning here keeps a duplicate from replacing instance_ or supplying the static root.
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
    TakeRoot(this);
}

void UIManager::OnDestroy() {
    // A duplicate being destroyed fails this test, so the surviving manager stays registered.
    if (instance_.get() == this) instance_ = nullptr;
}

// Each static is filled only while empty, so a repeated call changes nothing once both are set.
// The rectangle can stay null when no canvas is found above the manager; GetPosBy then tries
// again.
void UIManager::TakeRoot(UIManager* manager) {
    if (!manager) return;
    if (!RootTransform) RootTransform = manager->transform();
    if (!RootRectTransform) {
        RectTransform* own = RectTransform::Of(manager->transform());
        // The manager may sit on a plain object under the canvas: measure the canvas then.
        if (!own)
            if (Canvas* canvas = manager->GetComponentInParent<Canvas>(true))
                if (Canvas* root = canvas->rootCanvas()) own = root->rectTransform();
        RootRectTransform = own;
    }
}

// Takes a plain pointer so that unrelated types can share one test. The insert succeeds only for a
// new name, which limits the log to one warning per name however often the operation is called.
bool UIManager::Present(const void* what, const char* name) {
    if (what) return true;
    if (reportedMissing_.insert(name).second) Log::Warning(std::string("[UIManager] no ") + name + " on the canvas");
    return false;
}

// ---- start-up ---------------------------------------------------------------------------

Sequence UIManager::OnStartGame(DataManager* _dataManager, GameManager*) {
    FindWhenUnset(selectLevel);
    FindWhenUnset(popupEvent);
    FindWhenUnset(uIeventResult);
    if (Present(selectLevel.get(), "UISelectLevel")) selectLevel->StartGame();

    // The five screens the canvas names directly are looked up too when it left them out.
    FindWhenUnset(Garage);
    FindWhenUnset(Ingame);
    FindWhenUnset(Fail);
    FindWhenUnset(Settings);
    FindWhenUnset(Complete);
    // A screen that was not found is still stored, as a null entry. Users of the map therefore
    // test the pointer as well as the key, and the count logged below includes such entries.
    gameStatesUI[UIGameState::Garage] = Garage.get();
    gameStatesUI[UIGameState::Ingame] = Ingame.get();
    gameStatesUI[UIGameState::Lose] = Fail.get();
    gameStatesUI[UIGameState::Setting] = Settings.get();
    gameStatesUI[UIGameState::Complete] = Complete.get();
    gameStatesUI[UIGameState::SelectLevel] = selectLevel.get();
    gameStatesUI[UIGameState::Event] = popupEvent.get();
    gameStatesUI[UIGameState::EventResult] = uIeventResult.get();
    // lastStateActive is left alone here, so with its initial NONE the first SetUIActive has no
    // earlier screen to hide.
    for (auto& [state, screen] : gameStatesUI)
        if (Present(screen.get(), ToString(state))) screen->Hide();

    FindWhenUnset(_pupRate);
    FindWhenUnset(_ingameController);
    FindWhenUnset(popupGift);
    FindWhenUnset(uIToast);
    FindWhenUnset(pupSelectLanguage);
    FindWhenUnset(pupSelectAge);
    FindWhenUnset(tutorialManager);
    FindWhenUnset(uILoading);
    FindWhenUnset(dailyRewardUI);
    FindWhenUnset(spinUI);
    FindWhenUnset(popupRentCar);

    if (pupComplete* c = Complete.get()) c->OnStartGame(_dataManager, this);
    if (UIPopupEvent* e = popupEvent.get()) e->OnInit(this, _dataManager);

    if (PopupRentCar* p = popupRentCar.get()) p->Hide();
    if (PupGacha* p = spinUI.get()) p->Hide();
    if (UIDailyRewardListView* p = dailyRewardUI.get()) p->Hide();
    if (TutorialManager* t = tutorialManager.get()) t->Hide();
    if (PupAge* p = pupSelectAge.get()) p->Hide();
    if (pupRate* p = _pupRate.get()) p->Hide();
    if (PopupGift* p = popupGift.get()) p->Hide();
    if (UIToast* p = uIToast.get()) p->Hide();
    if (::pupSelectLanguage* p = pupSelectLanguage.get()) p->Hide();

    if (PupGacha* p = spinUI.get()) p->InitGacha(_dataManager);
    Log::Info("[UIManager] screens registered: " + std::to_string(gameStatesUI.size()));

    // Everything above runs before this wait; the loading screen starts only once the frame has
    // ended.
    co_await EndOfFrame();
    if (UILoading* l = uILoading.get()) l->InitGame();
}

// ---- full screens -----------------------------------------------------------------------

void UIManager::SetUIActive(UIGameState _state) {
    if (_state == UIGameState::NONE || _state == lastStateActive) return;
    // After ShowLoading the last state is NONE, so previousState keeps its older value: Garage,
    // Ingame, loading, Garage ends with previousState still Garage.
    if (lastStateActive != UIGameState::NONE) {
        previousState = lastStateActive;
        if (auto it = gameStatesUI.find(lastStateActive); it != gameStatesUI.end() && it->second) it->second->Hide();
    }
    popupBase* next = nullptr;
    if (auto it = gameStatesUI.find(_state); it != gameStatesUI.end()) next = it->second.get();
    if (Present(next, ToString(_state))) next->Show();
    // The state moves on even when no screen is registered for it; the old screen stays hidden and
    // the same request made again returns early.
    lastStateActive = _state;
    Log::Info(std::string("[UIManager] SetUIActive ") + ToString(_state));
}

// Resetting to NONE lets the caller reopen the very screen that was hidden here; otherwise
// SetUIActive would take it for the current one and return.
void UIManager::ShowLoading(Callback onDone, float value, float amount, bool _istartGame) {
    if (auto it = gameStatesUI.find(lastStateActive); it != gameStatesUI.end() && it->second) it->second->Hide();
    lastStateActive = UIGameState::NONE;
    if (UILoading* l = uILoading.get()) l->ShowLoading(std::move(onDone), value, amount, "", _istartGame);
}

// The HUD's flag alone is not enough: with the settings or loading screen in front,
// lastStateActive is no longer Ingame and the answer is false.
bool UIManager::isRace() const {
    UIIngameController* hud = _ingameController.get();
    return hud && hud->isRacing && lastStateActive == UIGameState::Ingame;
}

// ---- layout -----------------------------------------------------------------------------

Vector2 UIManager::GetPosBy(RectTransform* rectTransform, MoveDirection position) {
    // Covers a root that was not known earlier or has since been destroyed. TakeRoot accepts a
    // null instance, so the root is tested again below.
    if (!RootTransform || !RootRectTransform) TakeRoot(Instance());
    RectTransform* root = RootRectTransform.get();
    if (!root || !rectTransform) {
        std::string who = rectTransform ? rectTransform->gameObject()->name() : std::string("(none)");
        Log::Error("[UIManager] GetPosition: " + who + " " + (root ? "no rectangle" : "no canvas root") +
                   "\n  at UIManager::GetPosBy");
        return Vector2(0.0f);
    }
    Rect outer = root->rect();
    Rect inner = rectTransform->rect();
    Vector2 pivot = rectTransform->pivot();
    // Half the root plus the part of the element on one side of its pivot puts a centred element
    // just past the edge. For a 1080 x 1920 root and a 600 x 400 element with pivot 0.5, a is 540
    // + 300 = 840 and c is 960 + 200 = 1160.
    float a = outer.width / 2 + inner.width * pivot.x;
    float c = outer.height / 2 + inner.height * pivot.y;
    switch (position) {
    case MoveDirection::ParentPosition:
        // A root canvas sits at the screen centre in screen pixels: in its own frame
        // that is the origin, where a popup appears in place.
        return root->parentRect() ? root->anchoredPosition() : Vector2(0.0f);
    // The axis that does not move takes 0 from startAnchoredPosition2D, and popupBase slides to
    // (0, 0), so the path is a straight line.
    case MoveDirection::TopScreenEdge: return {startAnchoredPosition2D.x, c};
    case MoveDirection::BottomScreenEdge: return {startAnchoredPosition2D.x, -c};
    case MoveDirection::RightScreenEdge: return {a, startAnchoredPosition2D.y};
    case MoveDirection::LeftScreenEdge: return {-a, startAnchoredPosition2D.y};
    }
    // Reached only by a value without a case above; the zero result makes the popup appear in
    // place.
    Log::Warning("[UIManager] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
    return Vector2(0.0f);
}

// ---- the toast's sequence ---------------------------------------------------------------

void UIManager::StartDoCoroutine(Sequence seq) {
    UIManager* ui = Instance();
    if (!ui) return;
    ui->StopAllSequences();
    ui->StartSequence(std::move(seq));
}

void UIManager::StopDoCoroutine() {
    if (UIManager* ui = Instance()) ui->StopAllSequences();
}

// ---- popups -----------------------------------------------------------------------------

void UIManager::ShowWithHide(popupBase* popup, const char* operation, const char* name, Callback onHide) {
    Log::Info(std::string("[UIManager] ") + operation);
    if (Present(popup, name)) popup->Show(nullptr, nullptr, std::move(onHide));
}

// The event popup is a registered screen, so opening it hides the current one. OnStartShow runs
// first, and runs even when Event is already the active state.
void UIManager::ShowEventPopup() {
    if (!Present(popupEvent.get(), "UIPopupEvent")) return;
    popupEvent->OnStartShow();
    SetUIActive(UIGameState::Event);
}

void UIManager::ShowRentCar(CarModel* carModel, Pelko::ADTYPE rewardType, Callback onHide) {
    if (!Present(popupRentCar.get(), "PopupRentCar")) return;
    // The car is handed over before Show, so the popup has its data when its entry begins.
    popupRentCar->GetCarInfor(carModel, rewardType);
    popupRentCar->Show(nullptr, nullptr, std::move(onHide));
}

void UIManager::ShowSpinPopup(Callback onHide) { ShowWithHide(spinUI.get(), "ShowSpinPopup", "PupGacha", std::move(onHide)); }

void UIManager::ShowDailyLogin(DataManager* _dataManager, Callback onHide) {
    // Init needs the popup, hence a test ahead of the one in ShowWithHide; both use the same name,
    // so one warning covers them.
    if (!Present(dailyRewardUI.get(), "UIDailyRewardListView")) return;
    dailyRewardUI->Init(_dataManager);
    ShowWithHide(dailyRewardUI.get(), "ShowDailyLogin", "UIDailyRewardListView", std::move(onHide));
}

void UIManager::ShowLanguePopup(Callback onHide) {
    ShowWithHide(pupSelectLanguage.get(), "ShowLanguePopup", "pupSelectLanguage", std::move(onHide));
}

void UIManager::ShowChooseAgePopup(Callback onHide) { ShowWithHide(pupSelectAge.get(), "ShowChooseAgePopup", "PupAge", std::move(onHide)); }

void UIManager::ShowRate(Callback onHide) { ShowWithHide(_pupRate.get(), "ShowRate", "pupRate", std::move(onHide)); }

void UIManager::ShowSetting(bool _isIngame) {
    // Told before the switch, and also when Setting is already active and SetUIActive returns
    // early.
    if (pupSetting* s = Settings.get()) s->OnCheckRoad(_isIngame);
    SetUIActive(UIGameState::Setting);
}

// Only passes the reason on; showing the screen takes a separate SetUIActive with
// UIGameState::Lose.
void UIManager::SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree) {
    if (pupFail* f = Fail.get()) f->SetLostType(_loseType, mode, _reviveFree);
}

// This and the variants below fill the Complete screen ahead of its display; the switch to
// UIGameState::Complete is the caller's next step.
void UIManager::OnPrepareCompleteMission(float distance, float _timeRemain, float _point, int _level) {
    if (pupComplete* c = Complete.get()) c->PrepareDataMission(distance, _timeRemain, _point, _level);
}

void UIManager::OnPrepareCompleteChallenge(float distance, float _timeRemain, float _point, int _level,
                                           ChallangeType _challangeType, int _target) {
    if (pupComplete* c = Complete.get())
        c->PrepareCompleteChallenge(distance, _timeRemain, _point, _level, _challangeType, _target);
}

void UIManager::OnPrepareCompleteEndless(float distance, float point, int gold, int diamond) {
    if (pupComplete* c = Complete.get()) c->OnPrepareCompleteEndless(distance, point, gold, diamond);
}

void UIManager::OnPrepareCompleteSpeacialLevel(float distance, float point, int gold, int diamond) {
    if (pupComplete* c = Complete.get()) c->OnPrepareCompleteSpeacialLevel(distance, point, gold, diamond);
}

void UIManager::OnPrepareCompleteDual(bool _canWin, int _level, float distance, float _point, bool _isCrash) {
    if (pupComplete* c = Complete.get()) c->OnPrepareCompleteDual(_canWin, _level, distance, _point, _isCrash);
}

// Unlike the other results this one goes to the screen registered as EventResult, so that is the
// state to open afterwards.
void UIManager::OnPrepareCompleteEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer,
                                       int _level) {
    if (UIPopupResultEvent* r = uIeventResult.get()) r->PrepareDataEvent(_canWin, _player, _aiPlayer, _level);
}

// Both objects are needed, as the garage supplies the button that the tutorial receives.
void UIManager::ShowUpgradeTut() {
    pupGarage* g = Garage.get();
    if (TutorialManager* t = tutorialManager.get(); t && g) t->UpgradeTutorial(g->upgradeBtn.get());
}

void UIManager::ShowClaimSpoilerTut(int _id) {
    pupGarage* g = Garage.get();
    if (TutorialManager* t = tutorialManager.get(); t && g) t->ClaimSpoilerTutorial(g->GetSpoilerBtnTransform(), _id);
}

void UIManager::BoomAnim(RectTransform* target) {
    Camera* cam = uiCamera.get();
    ParticleSystem* burst = animReward.get();
    if (!target || !cam || !burst) return;
    // Overlay canvases live in screen pixels: the element's screen point, seen through
    // the canvas camera, gives the world point the burst plays at.
    Vector3 screen = target->position();
    // The point is taken 2 units beyond the near plane and z is then lowered by the same 2: with a
    // near plane of 0.3 the depth passed is 2.3.
    Vector3 world = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, cam->nearClipPlane + 2.0f));
    burst->transform()->SetPosition(world - Vector3(0, 0, 2.0f));
    burst->Play();
}

void UIManager::ShowWinParticle(bool _show) {
    if (GameObject* w = winParticle.get()) w->SetActive(_show);
}
