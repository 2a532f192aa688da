#pragma once
// One hand-off of a race to the result flow, as the race controller made it: which
// GameManager handler it called and with what. Published by the race controller after
// the call (GameRaceController::onResultHandedOff) for the test driver and the tests.
#include <string>

#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "race/core/LoseType.h"

struct RaceOutcome {
    enum class Kind {
        Completed,       // an OnComplete... handler
        Lost,            // an OnLose... handler
        BackToGarage,    // the race could not start; GameManager.LoadCarGarage
    };

    Kind kind = Kind::Completed;
    std::string handler;  // the GameManager operation called, e.g. "OnCompleteMission"
    ModeOption mode = ModeOption::None;
    LoseType loseType = LoseType::Timeup;
    bool reviveFree = false;  // a loss the race revives by itself (no lose screen)
    bool canWin = false;      // Event and Dual: the player finished first
    bool isCrash = false;     // Dual handed in from the lose screen
    float distanceKm = 0;
    float timeRemain = 0;  // s
    float timePlay = 0;    // s of race clock
    float points = 0;
    int gold = 0;
    int diamonds = 0;
    int botIndex = 0;
    ChallangeType challangeType = ChallangeType::Points;
    int challengeTarget = 0;

    // A line for logs and the command line: "OnCompleteMission mode=Mission time=41.20 ...".
    std::string Describe() const;
};
