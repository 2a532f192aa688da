#pragma once
// The manager of the one UI canvas in the main scene. It registers the eight full screens
// under their UIGameState and keeps exactly one of them shown (SetUIActive), wires and
// hides the popups at start-up (OnStartGame), computes the off-screen positions the
// slides use (GetPosBy), and offers one opening operation per popup. A missing screen or
// popup makes its operation do nothing (logged once), never a crash.
//
// The first UIManager created is the instance; a later one destroys its own object.
// Persistent with the main scene; main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/data/ModeOption.h"
#include "foundation/ui/MoveDirection.h"
#include "foundation/ui/UIGameState.h"
#include "services/ads/ADTYPE.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class RectTransform;
class Transform;
} // namespace engine

class CarModel;
class DataManager;
class GameManager;
class PopupGift;
class PopupRentCar;
class PupAge;
class PupGacha;
class TutorialManager;
class UIDailyRewardListView;
class UIIngameController;
class UILoading;
class UIPopupEvent;
class UIPopupResultEvent;
class UISelectLevel;
class UIToast;
class popupBase;
class pupComplete;
class pupFail;
class pupGarage;
class pupIngame;
class pupRate;
class pupSelectLanguage;
class pupSetting;
enum class ChallangeType : int;
enum class LoseType : int;
struct PlayerResultStats;

class UIManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    static UIManager* Instance() { return instance_.get(); }
    // The canvas root the slides measure against (taken at creation when unset).
    static inline engine::Ref<engine::Transform> RootTransform;
    static inline engine::Ref<engine::RectTransform> RootRectTransform;
    // Every popup ever shown, in the order of its first show.
    static inline std::vector<engine::Ref<popupBase>> PopupList;
    static inline const engine::Vector2 startAnchoredPosition2D{0.0f, 0.0f};

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<UILoading> uILoading;
    engine::Ref<pupGarage> Garage;
    engine::Ref<pupComplete> Complete;
    engine::Ref<pupIngame> Ingame;
    engine::Ref<pupSetting> Settings;
    engine::Ref<pupFail> Fail;
    engine::Ref<UIPopupResultEvent> uIeventResult;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<pupRate> _pupRate;
    engine::Ref<UIIngameController> _ingameController;
    engine::Ref<PopupGift> popupGift;
    engine::Ref<UIToast> uIToast;
    engine::Ref<::pupSelectLanguage> pupSelectLanguage;
    engine::Ref<PupAge> pupSelectAge;
    engine::Ref<UISelectLevel> selectLevel;
    engine::Ref<UIDailyRewardListView> dailyRewardUI;
    engine::Ref<PupGacha> spinUI;
    engine::Ref<PopupRentCar> popupRentCar;
    engine::Ref<UIPopupEvent> popupEvent;
    std::map<UIGameState, engine::Ref<popupBase>> gameStatesUI;
    UIGameState lastStateActive = UIGameState::NONE;
    UIGameState previousState = UIGameState::NONE;
    engine::Ref<engine::ParticleSystem> animReward;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::GameObject> winParticle;

    void Awake() override;
    void OnDestroy() override;

    // The start-up wiring, awaited by the start-up sequence.
    engine::Sequence OnStartGame(DataManager* _dataManager, GameManager* _gameManager);
    void SetUIActive(UIGameState _state);
    void ShowLoading(Callback onDone, float value, float amount, bool _istartGame);
    // A race is running with its HUD in front.
    bool isRace() const;

    static engine::Vector2 GetPosBy(engine::RectTransform* rectTransform, MoveDirection position);
    template <typename T>
    static T* GetUI() {
        for (auto& p : PopupList)
            if (T* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }
    // The toast's auto-hide runs here: a new one replaces the old.
    static void StartDoCoroutine(engine::Sequence seq);
    static void StopDoCoroutine();

    // -- popups -------------------------------------------------------------------------
    void ShowEventPopup();
    void ShowRentCar(CarModel* carModel, Pelko::ADTYPE rewardType, Callback onHide);
    void ShowSpinPopup(Callback onHide);
    void ShowDailyLogin(DataManager* _dataManager, Callback onHide);
    void ShowLanguePopup(Callback onHide);
    void ShowChooseAgePopup(Callback onHide);
    void ShowRate(Callback onHide);
    void ShowSetting(bool _isIngame);
    void SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree);
    void OnPrepareCompleteMission(float distance, float _timeRemain, float _point, int _level);
    void OnPrepareCompleteChallenge(float distance, float _timeRemain, float _point, int _level,
                                    ChallangeType _challangeType, int _target);
    void OnPrepareCompleteEndless(float distance, float point, int gold, int diamond);
    void OnPrepareCompleteSpeacialLevel(float distance, float point, int gold, int diamond);
    void OnPrepareCompleteDual(bool _canWin, int _level, float distance, float _point, bool _isCrash);
    void OnPrepareCompleteEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer, int _level);
    void ShowUpgradeTut();
    void ShowClaimSpoilerTut(int _id);
    void BoomAnim(engine::RectTransform* target);
    void ShowWinParticle(bool _show);

private:
    // Logs a missing screen or popup the first time it is asked for.
    bool Present(const void* what, const char* name);
    void ShowWithHide(popupBase* popup, const char* operation, const char* name, Callback onHide);
    static void TakeRoot(UIManager* manager);

    std::set<std::string> reportedMissing_;
    static inline engine::Ref<UIManager> instance_;
};
