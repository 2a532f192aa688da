#pragma once
// The whole game loop played by the test driver (`turbolane --autopilot --races N`): from
// the Garage state it opens the level selection and starts a Mission race, lets the race
// autopilot drive it, and on its result screen presses Next (Replay after a loss) until N
// races have reached a result, then Home; once the Garage state is back with nothing
// open over it, the progress is saved and the app quits. Every popup on the way (first-run
// choices, daily reward, lucky wheel, gifts, rate, rent) gets its default answer, as a
// player who only wants to race would give it; offers that would start a race are
// declined so that only the races asked for run.
//
// A persistent component; it presses the screens' own handlers one at a time, each once
// its screen has been up for a moment. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/ui/popupBase.h"

#include <string>

class RaceAutopilot;

class RaceLoopAutopilot : public engine::Component {
public:
    int races = 1;                  // Mission races to play through their result screens
    float maxSecondsPerRace = 400;  // virtual seconds before the run counts as stuck
    float pressPause = 1.0f;        // s of real time a screen is up before it is pressed

    int racesDone() const { return racesDone_; }
    bool finished() const { return finished_; }
    bool succeeded() const { return succeeded_; }

    void Start() override;
    void Update() override;

    // The driver for a run from boot: a persistent object, and the same draws every run.
    static RaceLoopAutopilot* Launch(int races);
    // 0 once the loop ended on the Garage state with its progress saved, else 1.
    static int ExitCode();

private:
    enum class Stage { ToGarage, ToRace, Racing, Home, Done };
    // The default answer to the first popup open over the screens; true while one is up.
    bool AnswerPopups();
    // True once `screen` is up and has been for pressPause.
    bool Press(popupBase* screen);
    void Finish(bool ok, const std::string& why);

    Stage stage_ = Stage::ToGarage;
    engine::Ref<RaceAutopilot> pilot_;
    int racesDone_ = 0;
    int startedLevel_ = 0;
    bool afterNext_ = false;  // Next pressed and the next race not yet under way
    engine::Ref<popupBase> seen_;  // the screen waiting to be pressed
    float seenAt_ = 0;             // realtime when it was first seen up
    float stageStarted_ = 0;   // game time when the current stage began
    float quietSince_ = -1;    // realtime since the garage has been up with nothing over it
    bool finished_ = false;
    bool succeeded_ = false;
};
