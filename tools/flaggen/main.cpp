// Draws every flag of the table as <out>/<CODE>.png, 96x64 (the service's 64-pixel
// pictures scaled up a little, so they stay sharp on the result screen).
#include "engine/render/ImageCodec.h"
#include "tools/flaggen/FlagPainter.h"
#include "tools/flaggen/FlagTable.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli("Draws the game's country flags");
    std::string out;
    int width = 96, height = 64;
    cli.add_option("--out", out, "Folder for the PNG files")->required();
    cli.add_option("--width", width, "Pixels")->check(CLI::Range(8, 512));
    cli.add_option("--height", height, "Pixels")->check(CLI::Range(8, 512));
    // On bad arguments or --help this macro returns from main() with the exit code, so nothing
    // below runs.
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const flaggen::FlagDesign& flag : flaggen::Designs()) {
        std::vector<uint8_t> png = engine::ImageCodec::EncodePng(width, height, flaggen::Paint(flag, width, height));
        std::filesystem::path target = std::filesystem::path(out) / (flag.code + ".png");
        // Each picture is written beside its target and renamed into place when complete, so an
        // interrupted write does not leave half a PNG under the final name.
        std::filesystem::path tmp = target;
        tmp += ".tmp";
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffer, so a write error such as a full disk shows in f before the
        // test.
        f.close();
        // An empty result would otherwise pass as a successful write of zero bytes. Pictures
        // finished before the failure stay in the folder.
        if (png.empty() || !f) {
            std::cerr << "[flaggen] could not write " << target << "\n";
            return 1;
        }
        std::filesystem::rename(tmp, target, ec);
        if (ec) {
            std::cerr << "[flaggen] could not write " << target << ": " << ec.message() << "\n";
            return 1;
        }
    }
    std::cout << "[flaggen] " << flaggen::Designs().size() << " flags in " << out << "\n";
    return 0;
}
