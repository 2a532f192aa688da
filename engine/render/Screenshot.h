#pragma once
// The last frame the renderer drew, as pixels or as a PNG file (`--screenshot FILE`
// calls WriteLastFrame when the run ends). Needs the GL renderer; headless there is
// no frame and both answer "nothing". Main thread, context current.
#include "engine/render/ImageCodec.h"

#include <filesystem>
#include <optional>

namespace engine {

class Screenshot {
public:
    static std::optional<PixelImage> CaptureLastFrame();
    // Written whole or not at all (temporary file, then rename); false when no frame
    // was drawn or the file cannot be written (logged).
    static bool WriteLastFrame(const std::filesystem::path& file);
};

} // namespace engine
