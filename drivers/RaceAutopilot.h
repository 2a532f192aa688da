#pragma once
// The test driver: plays a race through the race buttons as a player would, with no
// knowledge a player lacks. It holds the gas, keeps to a lane, moves to the lane with
// the most free road when a car ahead comes within its sight (which grows with speed,
// as a player's reaction time does), and presses nitro on a free stretch. It answers
// whatever the flow waits on with the default choice: the button steering and Continue
// before the start, a tap on a lesson's hand once it has been read, the lose screen's home action after a loss (Endless and Dual hand
// in their result then), and reports the race as over at its final hand-off. A persistent component; it finds the race of each race scene by
// itself. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "race/core/RaceOutcome.h"

#include <vector>

class GameRaceController;
namespace KRT {
class InputManager;
}

class RaceAutopilot : public engine::Component {
public:
    float laneWidth = 4.0f;         // m; read from the road when there is one
    int lanes = 4;
    float reactionTime = 1.2f;      // s of road ahead the driver looks at, at its speed
    float minSight = 40.0f;         // m seen even when slow
    float nitroClearRoad = 140.0f;  // m of free lane wanted before pressing nitro
    float steerDeadband = 0.35f;    // m off the lane centre that needs no steer
    float lessonReadTime = 1.0f;    // s of real time a lesson is up before its hand is tapped

    // The race's final hand-off: a completion, a loss with no free revive (after the
    // default answer), or a start abandoned back to the garage.
    engine::Event<const RaceOutcome&> onRaceOver;
    bool raceOver() const { return over_; }
    const RaceOutcome& finalOutcome() const { return final_; }
    // Ready for the next race of a run: its final hand-off is reported again.
    void Rearm() {
        over_ = false;
        final_ = RaceOutcome{};
    }
    int targetLane() const { return targetLane_; }

    void Update() override;
    void OnDestroy() override;

    // The lane index of a road x (lane 0 at x = 0, lanes toward -x).
    static int LaneOf(float x, float laneWidth, int lanes);

private:
    void Attach(GameRaceController* race);
    void OnHandOff(const RaceOutcome& outcome);
    void Drive(GameRaceController* race);
    // The default answers before the start: the button steering, and Continue on the
    // level-hard offer.
    void AnswerOffers();
    // A lesson freezes the race until its hand is tapped: tapped after `lessonReadTime`.
    void AnswerLesson();
    void Finish(const RaceOutcome& outcome);

    engine::Ref<GameRaceController> race_;
    engine::Ref<KRT::InputManager> input_;  // found once per race: a scene-wide search
    engine::Subscription token_;
    int targetLane_ = -1;
    bool over_ = false;
    RaceOutcome final_;
    float lessonSeenAt_ = -1;  // realtime the lesson on screen was first seen
    std::vector<float> freeAhead_;  // Drive's per-lane working space
    std::vector<bool> alongside_;
    std::vector<engine::Vector3> cars_;
};
