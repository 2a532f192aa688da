#pragma once
// The Event and Dual rival's driver, in place of the player's driver on the rival car.
// It replaces the driver's five operations:
//  - StartGame: the base set-up, the probe offsets from the road width and the name tag
//    filled with the fake opponent;
//  - FixedUpdateDefault, every physics step while the race is live and the car is not
//    wrecked: the rubber band on its top speed, the sensing that picks a side to pass
//    traffic, throttle and brake from its heading, then the base's heading assist;
//  - FakeSpeed: top speed = rubber band x its base speed x the race-progress scale;
//  - CheckStuck (every frame): the base's stuck test, with a slow car counting as stuck;
//  - OnDead (traffic wrecked it; its hub made it immortal): frozen for 1 s, released from
//    rest unless the race is paused then, a short flicker, mortal again.
//
// Sensing: straight sphere casts along the road from the front bumper (right sensor, else
// left, else middle) find an obstacle; for a traffic car (tag "Bot") near and far
// diagonal probes are aimed past either side of it and the first free one, in the order
// of the side first chosen, decides. Only traffic blocks a probe. Every cast goes through
// `sensorCast`: the physics world by default, where the car's own colliders and sensing
// volumes (triggers not tagged "Bot": near-miss sensors, pickups, the finish) are not
// seen; a test hands in a fake. Main thread only.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Physics.h"
#include "vehicle/physics/VehicleStandardInput.h"

class AIController;
class UIFakePlayer;
class VehiclePropManager;

class AIVehicleInput : public KRT::VehicleStandardInput {
public:
    // What one sensor cast found.
    struct SensorHit {
        bool hit = false;
        engine::Vector3 objectPosition{0.0f};  // the hit collider's object
        bool isBot = false;                    // traffic (tag "Bot")
        // The traffic car of a "Bot" hit as the sensing reads it: its lane and the lane
        // change it is making (-1 toward the left, -x; +1 toward the right; 0 none).
        bool hasTraffic = false;
        int laneIndex = -1;
        int laneChange = 0;
        engine::Ref<AIController> controller;  // the live car, when the cast found one
    };
    using SensorCast =
        std::function<SensorHit(const engine::Vector3& origin, const engine::Vector3& direction, float length)>;

    // Lanes with a fixed side to pass: traffic in the leftmost lane is passed on its
    // right, traffic in the rightmost lane (lane 0, x = 0) on its left.
    static constexpr int kLeftmostLane = 3;
    static constexpr int kRightmostLane = 0;

    // ---- template data and sensing state (declaration order of the driver's record) --------
    engine::Ref<UIFakePlayer> fakePlayer;  // the name tag over the car
    int layerMask = engine::Physics::DefaultRaycastLayers;  // layers the sensors see
    engine::Ref<engine::Transform> midSensor, leftSensor, rightSensor;  // cast origins at the front
    float sensorLength = 5.0f;   // m, straight sensor length before scaling
    float sensorRadius = 0.1f;   // m, sphere radius of every cast
    engine::Ref<VehiclePropManager> vehiclePropManager;  // found when needed
    float maxBrake = 0.2f;
    float minAccel = 0.5f;  // throttle floor
    bool avoiding = false;
    float sensorXLengthLeft = 20.0f, sensorXLengthRight = 20.0f;   // m, near diagonal probes
    float sensorAngleRight = 30.0f, sensorAngleLeft = 30.0f;       // degrees
    float sensorX2LengthLeft = 20.0f, sensorX2LengthRight = 20.0f; // m, far diagonal probes
    float sensorAngle2Right = 30.0f, sensorAngle2Left = 30.0f;     // degrees
    float currentLength = 1.0f;  // m to the obstacle
    float avoidMutiplier = 0.0f;  // chosen side: + pass right, - pass left, 0 none
    float sensorLengthRuntime = 0.0f;  // m, the straight length this step
    SensorHit hit;                     // the last cast's result
    engine::Ref<AIController> tempAiController;  // the traffic car last identified
    float tempX1 = 0.0f;  // m, xSize / 4: lateral offset of the probe targets
    float tempX2 = 0.0f;  // not used
    float temX3 = 0.0f;   // m, xSize / 2 - 1
    float mulTemp = 0.0f;  // speed factor of the straight length
    float scaleSpeed = 1.0f;  // rubber band on the top speed

    // Replaces the physics casts (tests); empty: the physics world.
    SensorCast sensorCast;

    // ---- the driver's operations ---------------------------------------------------------------
    void StartGame(DataManager* _dataManager, float _xSize, GameRaceController* _gameController,
                   bool _useFakeSteer) override;
    void CheckStuck() override;
    void FixedUpdateDefault() override;
    void FakeSpeed(float scaleValue) override;
    void OnDead() override;

    // One step of sensing: the side to pass, into avoidMutiplier and the raw steerInput.
    void Sense();

    // ---- the arithmetic ------------------------------------------------------------------------
    // The rubber band: 1 - 0.0012 x (rival z - player z), the gap counted twice when the
    // rival is more than 10 m behind, within 0.4 .. 2.
    static float RubberBand(float rivalZ, float playerZ);
    // The angle (degrees) of a probe reaching `along` metres down the road over a
    // `length` metre reach. A ratio beyond 1 (the target lies beside the car) or a reach
    // below 1 mm has no angle: such a probe goes straight.
    static float ProbeAngle(float along, float length);
    struct Pedals {
        float throttle = 0.0f;  // negative: reverse
        float brake = 0.0f;
    };
    // From the heading h (world forward . car forward) and the signed speed (m/s).
    static Pedals ThrottleAndBrake(float h, float speed, float minAccel, float maxBrake);

private:
    SensorHit CastFrom(const engine::Transform* sensor, const engine::Vector3& direction, float length);
    SensorHit PhysicsCast(const engine::Vector3& origin, const engine::Vector3& direction, float length) const;
    // A straight hit: the distance to it, and for traffic the probe geometry, the
    // remembered car and the lane rule.
    void Identify(const SensorHit& h, const engine::Vector3& p);
    void ProbeGeometry(const engine::Vector3& b, const engine::Vector3& p);
    bool ProbeBlocked(const engine::Transform* sensor, float angle, float length);
    // The decisions; each sets avoiding (and the side) when it decides.
    void RightFirst();
    void LeftFirst();
    void Decide(float side);
    // The remembered traffic car as it is now (its live state when it still exists).
    const SensorHit* Remembered();
    void Freeze(bool frozen);
    engine::Sequence Respawn();

    SensorHit remembered_;
    bool hasRemembered_ = false;
    bool rememberedLive_ = false;  // the remembered hit was a live traffic car
    engine::SequenceHandle respawn_;
};
