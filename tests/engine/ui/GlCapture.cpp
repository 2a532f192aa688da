/*
 * Turns the renderer's last picture into a plain Frame, moving the pixels out, or nullopt when
 * none was captured.
 */
#include "GlCapture.h"

#include "engine/render/Screenshot.h"

namespace uitest {

std::optional<Frame> CaptureFrame() {
    auto img = engine::Screenshot::CaptureLastFrame();
    if (!img) return std::nullopt;
    return Frame{img->width, img->height, std::move(img->rgba)};
}

bool WriteFrame(const std::string& path) { return engine::Screenshot::WriteLastFrame(path); }

} // namespace uitest
