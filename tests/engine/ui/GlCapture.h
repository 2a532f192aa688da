#pragma once
// Reads back the last frame the renderer drew. Kept in its own file: the renderer's
// decoded-picture struct and the UI's Image component share a name in namespace engine.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uitest {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // first row at the top
};

std::optional<Frame> CaptureFrame();
bool WriteFrame(const std::string& pngPath);

} // namespace uitest
