/*
 * Gives the rest of the game one entry point to the running race, and forwards each call to
 * raceController. Without a race the queries answer false or null and the commands do nothing.
 * Some commands are also filtered by the race state, so callers may report events without checking
 * it first. Start finds the race if none was assigned and runs its opening sequence, while ad
 * rewards arrive through a subscription held between enable and disable.
 */
#include "race/core/GameController.h"

#include "race/core/GameRaceController.h"
#include "race/core/UIIngameController.h"
#include "services/ads/AdsController.h"
#include "vehicle/physics/VehicleController.h"

bool GameController::isRace() const {
    GameRaceController* race = raceController.get();
    return race && race->_isRacing;
}

bool GameController::isBoosting() const {
    GameRaceController* race = raceController.get();
    return race && race->isBoosting;
}

bool GameController::isUseTutorial() const {
    GameRaceController* race = raceController.get();
    return race && race->isUseTutorial;
}

KRT::VehicleController* GameController::player() const {
    GameRaceController* race = raceController.get();
    return race ? race->PlayerVehicle() : nullptr;
}

bool GameController::PlayerImmortal() const {
    KRT::VehicleController* car = player();
    return car && car->isImmortal;
}

void GameController::SwitchCamera() {
    if (GameRaceController* race = raceController.get()) race->CameraSwitcher();
}

void GameController::OnDead(int _botIndex) {
    GameRaceController* race = raceController.get();
    // A crash counts only while racing and with a car that is not immortal, so further hits after
    // the race has stopped are dropped.
    if (!race || !race->_isRacing || !player() || PlayerImmortal()) return;
    race->OnDead(_botIndex);
}

void GameController::OnRevive() {
    GameRaceController* race = raceController.get();
    // The reverse of the crash test: the race must be stopped and the car already immortal,
    // otherwise the revive is ignored.
    if (!race || race->_isRacing || !PlayerImmortal()) return;
    race->OnRive(true, true);
}

void GameController::OnBuyTime(float _add) {
    GameRaceController* race = raceController.get();
    // Time can be added only while the race is stopped.
    if (!race || race->_isRacing) return;
    race->OnAddTime(_add);
}

void GameController::OnCompleteTrigger() {
    if (GameRaceController* race = raceController.get()) race->OnCompleteTrigger();
}

void GameController::SetAIResult() {
    if (GameRaceController* race = raceController.get()) race->SetAIResult();
}

void GameController::CompleteEndless() {
    if (GameRaceController* race = raceController.get()) race->CompleteEndless();
}

void GameController::CompleteEvent() {
    if (GameRaceController* race = raceController.get()) race->OnComplete_Event(true);
}

void GameController::CompleteDual() {
    if (GameRaceController* race = raceController.get()) race->OnComplete_Dual(true);
}

void GameController::GaintPoint(int _value, bool isleft) {
    if (GameRaceController* race = raceController.get()) race->NearMissTrigger(_value, isleft);
}

void GameController::DestroyTrigger(engine::Vector3 _pos, bool isleft) {
    // A destroyed traffic car is worth 5.
    if (GameRaceController* race = raceController.get()) race->DestroyTrigger(_pos, 5, isleft);
}

void GameController::CamDestroyAnim(engine::Vector3 _bot) {
    GameRaceController* race = raceController.get();
    // A knock-away shot already flagged as running is not restarted by a second car.
    if (race && !race->isDestroyAnim) race->CamDestroyAnim(_bot);
}

void GameController::CheckShowTutorial(engine::Transform* target, TutorialID _tutID) {
    GameRaceController* race = raceController.get();
    if (race && race->_isRacing) race->CheckShowTutorial(target, _tutID);
}

void GameController::AutoDestroyCar() {
    if (GameRaceController* race = raceController.get()) race->AutoDestroyCar();
}

void GameController::OnFinishTutorial() {
    if (GameRaceController* race = raceController.get()) race->OnFinishTutorial();
}

void GameController::TutorialUseNitro() {
    GameRaceController* race = raceController.get();
    if (!race) return;
    // Set before the call below, so whatever that call runs already sees automatic nitro on.
    race->autoNitro = true;
    race->AutoDestroyCar();
}

void GameController::TutorialPlayerDead() {
    GameRaceController* race = raceController.get();
    if (!race) return;
    // Called while isUseTutorial still has its old value; clearing the flag first would change
    // what this call sees.
    race->AutoDestroyCar();
    race->isUseTutorial = false;
}

void GameController::OnReward(Pelko::ADTYPE _reward) {
    if (UIIngameController* hud = UIIngameController::Instance()) hud->OnReward(_reward);
}

void GameController::Awake() {
    Singleton<GameController>::Awake();
    // The base Awake must run first, since it settles whether this object is the duplicate.
    if (!IsDuplicate()) AnswerRaceStatus();
}

void GameController::OnEnable() {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    // An active token means the handler is already attached; a second subscription would deliver
    // each reward twice.
    if (!ads || rewardToken_.active()) return;
    engine::Ref<GameController> self(this);
    rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE reward) {
        if (GameController* c = self.get()) c->OnReward(reward);
    });
}

void GameController::OnDisable() {
    // Clearing the token also lets the next OnEnable subscribe again.
    rewardToken_.Reset();
}

void GameController::Start() {
    if (IsDuplicate()) return;
    GameRaceController* race = raceController.get();
    if (!race) race = engine::FindObjectOfType<GameRaceController>();
    // Stored even when the search finds nothing, in which case the forwarding methods stay idle.
    raceController = race;
    // The sequence is started on this component, not on the race that supplies it.
    if (race) StartSequence(race->StartGame());
}
