/*
 * Reads the renderer's last frame back and saves it as a PNG. WriteLastFrame builds on
 * CaptureLastFrame, then encodes, then writes, and stops at the first step that fails.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Only stored and returned here. CaptureLastFrame asks the renderer whether it has a frame instead
// of testing this flag.
bool g_framesKept = true;
}

void Screenshot::SetFramesKept(bool kept) { g_framesKept = kept; }
bool Screenshot::framesKept() { return g_framesKept; }

std::optional<PixelImage> Screenshot::CaptureLastFrame() {
    GlRenderer* gl = RenderSystem::Get().gl();
    if (!gl || !gl->hasFrame()) return std::nullopt;
    return gl->ReadFrame();
}

bool Screenshot::WriteLastFrame(const std::filesystem::path& file) {
    auto img = CaptureLastFrame();
    if (!img) {
        Log::Error("[Screenshot] no frame was drawn; nothing written to " + file.string());
        return false;
    }
    auto png = ImageCodec::EncodePng(img->width, img->height, img->rgba);
    // An empty encoding counts as a failure, and the short circuit then leaves the file system
    // untouched.
    if (png.empty() || !AtomicFile::Write(file, std::span<const uint8_t>(png))) {
        Log::Error("[Screenshot] could not write " + file.string());
        return false;
    }
    Log::Info("[Screenshot] wrote " + file.string() + " (" + std::to_string(img->width) + "x" +
              std::to_string(img->height) + ")");
    return true;
}

} // namespace engine
