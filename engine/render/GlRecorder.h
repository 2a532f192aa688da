#pragma once
// A GL table that draws nothing: every entry counts its calls, object-creating calls
// hand out fresh names, and status queries report success. The renderer runs on it
// unchanged, which measures our own CPU cost per frame and the draw calls a scene
// takes, without a GPU or a software rasteriser. Counters are process-wide; main
// thread only.
#include "engine/render/GlApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GlRecorder {
public:
    static GlApi Api();

    static void ResetCounts();
    static uint64_t totalCalls();
    // DrawArrays, DrawElements and DrawElementsInstanced.
    static uint64_t drawCalls();
    static uint64_t Count(const std::string& function);  // e.g. "UseProgram"
};

} // namespace engine
