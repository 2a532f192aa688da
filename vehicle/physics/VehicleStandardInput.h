#pragma once
// The driver of a race car: beside the car's VehicleController, it decides the four
// inputs of the simulation every physics step and hands them over (SetTargeInput).
// For the player it reads the engine axes and either the on-screen buttons or the tilt,
// adds the arcade heading assist that keeps the car along the road (+z) and leans the
// body mesh of SS-class cars; after the finish it coasts the car to a stop; in the
// tutorial it drives itself into a chosen traffic car. The rival's driver overrides the
// five virtual operations. Nothing happens before StartGame. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/DriverInputModel.h"
#include "vehicle/physics/VehicleController.h"

#include <string>

class DataManager;
class GameRaceController;

namespace KRT {

class VehicleStandardInput : public engine::Component {
public:
    engine::Ref<engine::Transform> meshTranform;  // the body mesh that leans
    engine::Ref<VehicleController> target;        // found on enable when unset
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string throttleAxis = "Fire2";  // not read
    std::string brakeAxis = "Fire3";     // not read
    std::string handbrakeAxis = "Jump";
    bool isEnd = false;      // the race is finished: coast
    bool m_doReset = false;  // not used
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    float steerInput = 0.0f;
    float brakeInput = 0.0f;
    float maxAngleSteering = 45.0f;  // degrees; sets cosValue
    float cosValue = 0.0f;           // heading-assist limit on |d|
    float autoThrottleTimeEndgameMax = 0.5f;  // s of full throttle after the finish
    float autoThrottleTimeEndgameCount = 0.0f;
    engine::Ref<VehicleNitro> vehicleNitro;
    float _airightDot = 0.0f;  // auto-pilot heading error
    float steerAmount = 2.0f;  // auto-pilot steer gain
    engine::Ref<engine::Transform> targetBot;
    bool isUseTutorial = false;
    engine::Ref<DataManager> dataManager;
    bool isStart = false;
    float xSize = 1.0f;  // road width, m (read by the rival)
    engine::Ref<GameRaceController> gameRaceController;
    bool fakeSteerZ = false;  // lean the body mesh
    float handbrakeInput = 0.0f;
    float timeCountRevert = 0.0f;
    float timeStuckMax = 3.0f;  // s stuck before the car is set upright
    bool isStuck = false;
    float tempSteerInput = 0.0f;
    float tempthrottleInput = 0.0f;
    float throttleInput = 0.0f;
    bool canRoteZ = true;  // false while the camera is inside the car
    float _eulerAnglesZ = 0.0f;
    float leanValue = 60.0f;  // degrees per second per unit of steer
    float leanValueScale = 1.0f;
    float leanSpeed = 4.0f;
    bool isDead = false;
    float maxSpeedBase = 30.0f;  // m/s, for FakeSpeed
    float endSpeed = 0.0f;       // m/s per s of deceleration after the finish
    engine::Ref<engine::Transform> player;

    virtual void StartGame(DataManager* _dataManager, float _xSize, GameRaceController* _gameController,
                           bool _useFakeSteer);
    virtual void CheckStuck();
    virtual void FixedUpdateDefault();
    virtual void FakeSpeed(float scaleValue);
    virtual void OnDead();

    void SetTarget(engine::Transform* _target);
    void OnFinishTutorial();
    void GameComplete();
    void SetTargeInput();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

protected:
    // Turns the body and bends its velocity toward +z by the heading error d.
    void CorrectHeading(float d, float dt);
    // The heading assist on tempSteerInput (the player's and the rival's): the steer rules
    // and, when they call for it, the body's correction.
    void HeadingAssist(float dt);
    // One frame of the stuck timer: after timeStuckMax seconds stuck the car is set
    // upright; then `stuckNow()` (read after that reset) restarts or clears the count.
    template <typename StuckTest>
    void CountStuck(StuckTest stuckNow) {
        if (isStuck && AdvanceStuckTimer()) isStuck = false;
        if (stuckNow()) {
            isStuck = true;
        } else {
            isStuck = false;
            timeCountRevert = 0.0f;
        }
    }
    // Counts the frame; true (and the car set upright) once it has been stuck too long.
    bool AdvanceStuckTimer();
    void FinishCoast(float dt);
    void AutoPilot(float dt);
    // The player's choices in the data hub.
    ControlVihecle ControlChoice() const;
    bool UseGasButton() const;

private:
    bool startGameCalled_ = false;
};

} // namespace KRT
