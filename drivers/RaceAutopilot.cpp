#include "drivers/RaceAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/UIIngameController.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/RoadSpawn.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/physics/VehicleController.h"

using engine::Vector3;

namespace {
constexpr float kAlongside = 7.0f;  // m: a car this close ahead or behind blocks a lane change
} // namespace

int RaceAutopilot::LaneOf(float x, float laneWidth, int lanes) {
    if (laneWidth <= 0 || lanes <= 0) return 0;
    return std::clamp(static_cast<int>(std::lround(-x / laneWidth)), 0, lanes - 1);
}

void RaceAutopilot::OnDestroy() { token_.Reset(); }

void RaceAutopilot::Attach(GameRaceController* race) {
    if (race_.get() == race) return;
    token_.Reset();
    race_ = race;
    targetLane_ = -1;
    if (race) token_ = race->onResultHandedOff.Subscribe([this](const RaceOutcome& o) { OnHandOff(o); });
}

void RaceAutopilot::Finish(const RaceOutcome& outcome) {
    if (over_) return;
    over_ = true;
    final_ = outcome;
    onRaceOver.Invoke(outcome);
}

void RaceAutopilot::OnHandOff(const RaceOutcome& outcome) {
    if (outcome.kind != RaceOutcome::Kind::Lost) {
        Finish(outcome);
        return;
    }
    if (outcome.reviveFree) return;  // the race revives the car by itself
    // The lose screen's default answer is home: Endless and Dual hand in their result
    // first (that hand-off ends the race), the other modes end with the loss.
    GameController* game = GameController::Instance();
    if (game && outcome.mode == ModeOption::Endless) game->CompleteEndless();
    else if (game && outcome.mode == ModeOption::Dual) game->CompleteDual();
    else Finish(outcome);
}

void RaceAutopilot::AnswerOffers() {
    UIIngameController* hud = UIIngameController::Instance();
    if (!hud) return;
    if (SelectControl* panel = hud->selectControlUI.get(); panel && panel->gameObject()->activeInHierarchy())
        panel->OnSelectButton();
    if (hud->levelHardOpen()) hud->OnContinueGame();
}

void RaceAutopilot::AnswerLesson() {
    UIIngameController* hud = UIIngameController::Instance();
    TutorialIngameManager* lesson = hud ? hud->tutorialManager.get() : nullptr;
    engine::Button* hand = lesson ? lesson->handFocus.get() : nullptr;
    // A tilt lesson has no hand to tap; it goes on by itself.
    bool up = lesson && lesson->tutorialID != TutorialID::None && hand && hand->isActiveAndEnabled();
    if (!up) {
        lessonSeenAt_ = -1;
        return;
    }
    float now = engine::Time::realtimeSinceStartup();
    if (lessonSeenAt_ < 0) lessonSeenAt_ = now;
    if (now - lessonSeenAt_ < lessonReadTime) return;
    lessonSeenAt_ = -1;
    hand->Press();
}

void RaceAutopilot::Update() {
    GameController* game = GameController::Instance();
    GameRaceController* race = game ? game->raceController.get() : nullptr;
    if (race != race_.get()) Attach(race);
    if (!race || over_) return;
    if (!race->_isRacing) AnswerOffers();
    AnswerLesson();
    Drive(race);
}

void RaceAutopilot::Drive(GameRaceController* race) {
    if (!input_ || !input_->isActiveAndEnabled()) input_ = engine::FindObjectOfType<KRT::InputManager>();
    KRT::InputManager* input = input_.get();
    KRT::VehicleController* car = race->PlayerVehicle();
    if (!input || !car) return;
    if (!race->_isRacing) {
        input->SetAccelMobile(0);
        input->SetSteerMobile(0);
        return;
    }
    if (RoadSpawn* road = race->roadSpawn.get(); road && road->xLaneSize > 0) {
        laneWidth = road->xLaneSize;
        lanes = road->roadLane;
    }
    Vector3 pos = car->transform()->position();
    float speed = std::max(car->speed(), 0.0f);
    float sight = std::max(minSight, speed * reactionTime);

    // The free road ahead in each lane, and whether a car is alongside.
    // Kept between frames so the driver allocates nothing once warm.
    std::vector<float>& freeAhead = freeAhead_;
    std::vector<bool>& alongside = alongside_;
    freeAhead.assign(static_cast<size_t>(lanes), std::numeric_limits<float>::infinity());
    alongside.assign(static_cast<size_t>(lanes), false);
    // The traffic registry holds every car on the road; a scene-wide search each frame
    // would cost more than the rest of the driver.
    std::vector<Vector3>& cars = cars_;
    cars.clear();
    if (AIManager* traffic = AIManager::Instance())
        for (auto& [laneIndex, list] : traffic->aiControllers)
            for (auto& ref : list)
                if (AIController* bot = ref.get(); bot && !bot->aiTrigger) cars.push_back(bot->transform()->position());
    // The rival is a car on the road like any other: no driver rams it.
    if (VehiclePropManager* rival = race->aiPlayer.get()) cars.push_back(rival->transform()->position());
    for (const Vector3& b : cars) {
        size_t lane = static_cast<size_t>(LaneOf(b.x, laneWidth, lanes));
        float dz = b.z - pos.z;
        if (std::fabs(dz) < kAlongside) alongside[lane] = true;
        if (dz > -3.0f) freeAhead[lane] = std::min(freeAhead[lane], std::max(dz, 0.0f));
    }
    int current = LaneOf(pos.x, laneWidth, lanes);
    if (targetLane_ < 0) targetLane_ = current;
    if (freeAhead[static_cast<size_t>(targetLane_)] < sight) {
        // The best lane reachable without crossing a car alongside; nearer lanes win ties.
        int best = targetLane_;
        for (int dir : {-1, 1})
            for (int l = targetLane_ + dir; l >= 0 && l < lanes; l += dir) {
                if (alongside[static_cast<size_t>(l)]) break;
                float have = freeAhead[static_cast<size_t>(l)], bestHave = freeAhead[static_cast<size_t>(best)];
                if (have > bestHave + 1.0f ||
                    (have >= bestHave - 1.0f && have >= sight && std::abs(l - targetLane_) < std::abs(best - targetLane_)))
                    best = l;
            }
        targetLane_ = best;
    }

    // Steer to the lane centre, looking a moment ahead so the car does not swing past it.
    float vx = 0;
    if (engine::Rigidbody* body = car->cachedRigidbody()) vx = body->velocity().x;
    float error = -static_cast<float>(targetLane_) * laneWidth - (pos.x + vx * 0.4f);
    input->SetSteerMobile(error > steerDeadband ? 1.0f : (error < -steerDeadband ? -1.0f : 0.0f));
    input->SetAccelMobile(1);
    input->SetBrakeMobile(0);

    const DataManager* dm = DataManager::Instance();
    bool haveNitro = dm && dm->_gameData.nitroCollected > 0;
    bool press = !race->isBoosting && haveNitro && freeAhead[static_cast<size_t>(targetLane_)] > nitroClearRoad;
    input->SetBoostMobile(press);
}
