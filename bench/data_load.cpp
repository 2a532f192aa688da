// Start-up data load: the eight level tables and the catalogue files, read from
// resources/ and parsed as the data hub does. Target: all of it in at most 5 ms.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "foundation/data/Catalogue.h"
#include "foundation/data/LevelTables.h"

namespace {

// The source tree's resources/, found from this file's own path (the build compiles it
// by absolute path), or from TURBOLANE_SOURCE_DIR when that is set.
void UseSourceResources() {
    static bool done = [] {
        const char* env = std::getenv("TURBOLANE_SOURCE_DIR");
        std::filesystem::path root = env ? std::filesystem::path(env) : std::filesystem::path(__FILE__).parent_path().parent_path();
        engine::Resources::SetRoots({root / "resources"});
        return true;
    }();
    (void)done;
}

void LoadTables(LevelTables& t) {
    t.ParseLevelDataMission(LevelTables::SourceText(t.levelDataFile, t.filenameLevelData));
    t.ParseTrapData(LevelTables::SourceText(t.trapDataFile, t.filenameTrapData));
    t.ParseLevelDataEndless(LevelTables::SourceText(t.levelDataEndlessFile, t.filenameLevelEndlessData));
    t.ParseChallangePartData(LevelTables::SourceText(t.partChallengeDataFile, t.filenameChallengePartData));
    t.ParseChallengeLevelData(LevelTables::SourceText(t.levelChallengeDataFile, t.filenameChallengeLevelData));
    t.ParseSpecialLevelData(LevelTables::SourceText(t.specialLevelDataFile, t.filenameSpecialLevelData));
    t.ParseEventLevelData(LevelTables::SourceText(t.levelEventDataFile, t.filenameEventLevelData));
    t.ParseDualLevelData(LevelTables::SourceText(t.levelDualDataFile, t.filenameDualLevelData));
}

// Everything the game reads at start-up: tables, catalogue, daily rewards, event ladder.
void BM_LoadAllShippedData(benchmark::State& state) {
    UseSourceResources();
    for (auto _ : state) {
        LevelTables tables;
        LoadTables(tables);
        Catalogue catalogue;
        bool ok = catalogue.Load();
        for (const char* extra : {"Catalogue/DailyRewardDatabase", "Catalogue/EventDataBase"}) {
            auto json = nlohmann::json::parse(engine::Resources::LoadText(extra).value_or(""), nullptr, false);
            benchmark::DoNotOptimize(json);
        }
        if (!ok || tables.levelDatas.empty()) state.SkipWithError("shipped data did not load");
        benchmark::DoNotOptimize(tables);
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetLabel("target <= 5 ms");
}
BENCHMARK(BM_LoadAllShippedData)->Unit(benchmark::kMillisecond);

void BM_LevelTablesOnly(benchmark::State& state) {
    UseSourceResources();
    for (auto _ : state) {
        LevelTables tables;
        LoadTables(tables);
        benchmark::DoNotOptimize(tables);
    }
}
BENCHMARK(BM_LevelTablesOnly)->Unit(benchmark::kMillisecond);

void BM_CatalogueOnly(benchmark::State& state) {
    UseSourceResources();
    for (auto _ : state) {
        Catalogue catalogue;
        benchmark::DoNotOptimize(catalogue.Load());
    }
}
BENCHMARK(BM_CatalogueOnly)->Unit(benchmark::kMillisecond);

} // namespace
