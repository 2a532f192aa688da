// The save file of a player with 40 cars: encoding and decoding the object stream in
// memory (each should stay under 1 ms), and the whole save to disk with its sync,
// reported apart. The counter "file_bytes" is the size of the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameDataStream.h"
#include "tests/foundation/SaveFixtures.h"

namespace {

const GameData& FortyCars() {
    static const GameData g = savefixtures::MakeRecord(40);
    return g;
}

void BM_EncodeFortyCars(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        engine::NrbfWriteResult w = GameDataStream::Encode(&FortyCars());
        bytes = w.bytes.size();
        benchmark::DoNotOptimize(w.bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFortyCars)->Unit(benchmark::kMicrosecond);

void BM_DecodeFortyCars(benchmark::State& state) {
    const std::vector<uint8_t> bytes = GameDataStream::Encode(&FortyCars()).bytes;
    for (auto _ : state) {
        GameDataStream::Decoded d = GameDataStream::Decode(bytes);
        if (!d.ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(d.data.get());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeFortyCars)->Unit(benchmark::kMicrosecond);

// Temporary file, write, fsync, rename, folder sync: bound by the disk, not the code.
void BM_SaveFortyCarsToDisk(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("turbolane-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    bool failed = false;
    for (auto _ : state) FileDataHelper::Save("bench", &FortyCars(), [&](const std::string&) { failed = true; });
    if (failed) state.SkipWithError("save failed");
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(FileDataHelper::PathOf("bench")));
    engine::Application::ResetPersistentDataPath();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveFortyCarsToDisk)->Unit(benchmark::kMicrosecond);

} // namespace
