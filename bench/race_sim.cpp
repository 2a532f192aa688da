// A 90-second Mission race on the virtual clock at 60 frames per second, driven by the
// test driver through the race buttons: the car simulation, the race rules, the road
// treadmill, the traffic and the HUD. The set-up (data load, scene, start sequence) is
// not timed; "realtime" is the simulated race seconds per second of CPU.
#include "RaceBenchSetup.h"

namespace {

using namespace racebench;

// A long Mission level with its traffic, live and driven by the test driver.
bool StartRace(engine::Engine& engine) {
    return StartMissionRace(engine, 1, [](DataManager&, LevelData& level) {
        // Level 1's traffic pattern over a road the car cannot finish in the timed
        // stretch, so the whole of it is live racing (12 km at 10 m a row).
        level.length = 1200;
        level.maxTime = static_cast<int>(kRaceSeconds) + 30;
    });
}

void BM_MissionRace90s(benchmark::State& state) {
    BenchDataDir data("race");
    float distance = 0, clock = 0;
    TimeRaces(state, StartRace, [&] {
        distance = Race() ? Race()->distance() : 0;
        clock = Race() ? Race()->raceTime() : 0;
    });
    state.counters["metres"] = distance;
    // Seconds of race clock at the end: below 90 the race stopped early (a crash or the end).
    state.counters["race_clock"] = clock;
}
BENCHMARK(BM_MissionRace90s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
