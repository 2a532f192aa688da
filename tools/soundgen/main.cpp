// turbolane_soundgen: renders every clip of the clip table into a folder of WAV files.
//   turbolane_soundgen --table resources/Data/SoundClips.json --out build/resources/Sounds
// The output depends only on the table: the same table gives the same bytes.
#include "tools/soundgen/ClipTable.h"
#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/WavWriter.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

// Renders and writes one clip at a time, stopping at the first failure with exit code 1; clips
// written before it stay in the folder.
int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound clips from the clip table"};
    std::string tablePath, outDir;
    std::vector<std::string> only;
    app.add_option("--table", tablePath, "clip table (JSON)")->required();
    app.add_option("--out", outDir, "output folder")->required();
    app.add_option("--only", only, "render just these clips");
    // The macro returns from main itself on a bad option or a help request, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    auto table = soundgen::ClipTable::Load(tablePath, error);
    if (!table) {
        std::cerr << "soundgen: " << tablePath << ": " << error << "\n";
        return 1;
    }
    // Checked before any rendering: the filter in the loop below would silently skip a mistyped
    // name.
    for (const auto& name : only)
        if (!table->Find(name)) {
            std::cerr << "soundgen: no clip named " << name << " in the table\n";
            return 1;
        }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        std::cerr << "soundgen: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    int written = 0;
    for (const auto& spec : table->clips) {
        // An empty list selects the whole table. The loop walks the table, so a name given twice
        // still renders once.
        if (!only.empty() && std::find(only.begin(), only.end(), spec.name) == only.end()) continue;
        soundgen::Rendered clip = soundgen::Render(spec, *table);
        std::string path = (std::filesystem::path(outDir) / (spec.name + ".wav")).string();
        if (!soundgen::WriteWav(path, clip, error)) {
            std::cerr << "soundgen: " << error << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "soundgen: wrote " << written << " clips to " << outDir << "\n";
    return 0;
}
