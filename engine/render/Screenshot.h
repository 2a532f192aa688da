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
    // Whether each frame is kept, after it is shown, for reading back (on by default).
    // Off, a scaled 3D picture and the overlay over it are composed straight in the
    // window, which spares a copy of every window-sized frame (a software rasteriser
    // pays for it in full); such frames cannot be read back.
    static void SetFramesKept(bool kept);
    static bool framesKept();
    // None before the first frame, or when frames are not kept.
    static std::optional<PixelImage> CaptureLastFrame();
    // Written whole or not at all (temporary file, then rename); false when no frame
    // was drawn or the file cannot be written (logged).
    static bool WriteLastFrame(const std::filesystem::path& file);
};

} // namespace engine
