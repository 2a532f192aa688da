#pragma once
// The traffic registry. For now a stand-in that keeps the placed cars and removes those
// more than 20 m behind the player; the traffic-cars issue builds the
// traffic speed, the gaps, the lane changes and the pool. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class AIController;
namespace KRT {
class VehicleController;
}

class AIManager : public engine::Component {
public:
    int laneTotal = 4;
    float xLaneSize = 4;
    float zBotSize = 10;  // m per table row
    std::vector<engine::Ref<AIController>> members;

    void ClearCached();
    void AddMember(int lane, AIController* car);
    engine::Sequence StartGame(KRT::VehicleController* player);
    // For now the traffic does not move.
    void BotUpdate(bool /*_isRace*/, bool /*canScaleSpeed*/) {}
    void BotManager();

private:
    engine::Ref<KRT::VehicleController> player_;
};
