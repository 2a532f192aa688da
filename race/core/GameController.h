#pragma once
// The race scene's facade: traffic cars, triggers, tutorials, the lose screen and the
// car's nitro and audio reach the race through GameController::Instance(). Each
// operation checks its guard (race live, car dead or alive) and forwards to the scene's
// GameRaceController, so a stray call (a late reward, a contact after the crash) cannot
// revive a live car or kill a dead one. When the engine starts it, it runs the race's
// start sequence on itself. One per race scene (the first wins). Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/app/StaticInstance.h"
#include "foundation/data/TutorialID.h"
#include "services/ads/ADTYPE.h"
#include "vehicle/car/RaceStatus.h"

class GameRaceController;
namespace KRT {
class VehicleController;
}

class GameController : public Singleton<GameController>, public KRT::RaceStatus {
public:
    engine::Ref<GameRaceController> raceController;  // scene data

    bool isRace() const override;
    bool isBoosting() const;
    bool isUseTutorial() const;
    KRT::VehicleController* player() const;

    void SwitchCamera();
    void OnDead(int _botIndex);
    void OnRevive();
    void OnBuyTime(float _add);
    void OnCompleteTrigger();
    void SetAIResult();
    void CompleteEndless();
    void CompleteEvent();
    void CompleteDual();
    void GaintPoint(int _value, bool isleft);
    void DestroyTrigger(engine::Vector3 _pos, bool isleft);
    void CamDestroyAnim(engine::Vector3 _bot);
    void CheckShowTutorial(engine::Transform* target, TutorialID _tutID);
    void AutoDestroyCar();
    void OnFinishTutorial();
    void TutorialUseNitro();
    void TutorialPlayerDead();
    // A rewarded ad's result, for the HUD: subscribed to the ads hub's broadcast while the
    // race scene is active.
    void OnReward(Pelko::ADTYPE _reward);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    bool PlayerImmortal() const;
    engine::Subscription rewardToken_;
};
