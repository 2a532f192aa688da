// A 90-second Mission race through traffic as dense as the level tables' densest parts
// for its whole length, on the virtual clock at 60 frames per second: a trap every 13
// rows across an 800-row road (a hundred-odd cars placed at the start, as Mission
// places them; lane changes, stops, oncoming lanes, near misses and knock-aways),
// driven by the test driver. The car is immortal so the race stays live and full of
// traffic for the whole stretch; contacts are still decided. The set-up (data load,
// scene, start sequence) is not timed; "realtime" is the simulated race seconds per
// second of CPU.
#include "RaceBenchSetup.h"
#include "race/world/AIController.h"
#include "vehicle/physics/VehicleController.h"

namespace {

using namespace racebench;

bool StartRace(engine::Engine& engine) {
    bool live = StartMissionRace(engine, 7, [](DataManager& data, LevelData& level) {
        level.length = 800;
        level.maxTime = static_cast<int>(kRaceSeconds) + 60;
        level.trapDetail.clear();
        const char* specs[] = {"0", "01234", "04000", "00400", "0", "02130"};
        int lines = data.trapData.lineCount();
        for (int row = 12, i = 0; row < 790; row += 13, ++i)
            level.trapDetail.push_back({lines > 0 ? i % lines : 0, row, specs[i % 6]});
        level.trapCount = static_cast<int>(level.trapDetail.size());
    });
    if (!live) return false;
    if (KRT::VehicleController* car = Race()->PlayerVehicle()) car->isImmortal = true;
    return true;
}

void BM_MissionRaceFullTraffic90s(benchmark::State& state) {
    BenchDataDir data("traffic");
    float distance = 0;
    size_t cars = 0;
    TimeRaces(
        state,
        [&](engine::Engine& engine) {
            if (!StartRace(engine)) return false;
            cars = engine::FindObjectsOfType<AIController>(true).size();
            return true;
        },
        [&] { distance = Race() ? Race()->distance() : 0; });
    state.counters["metres"] = distance;
    state.counters["cars"] = static_cast<double>(cars);
}
BENCHMARK(BM_MissionRaceFullTraffic90s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
