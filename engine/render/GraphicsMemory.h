#pragma once
// Asks the GL driver how much video memory it has, through whichever vendor query it
// offers (NVIDIA, AMD, Mesa). Software rasterisers report all of system memory, which
// says nothing about what they can draw; for them, and when no query answers, the
// result is 0 and Device keeps its own estimate. Main thread, context current.
#include "engine/render/GlApi.h"

namespace engine {

class GraphicsMemory {
public:
    // Megabytes, or 0 when unknown.
    static int Query(const GlApi& gl, void* (*getProc)(const char* name));
    // True for renderer names such as "llvmpipe (LLVM 15.0.6, 256 bits)".
    static bool IsSoftwareRenderer(const char* rendererName);
};

} // namespace engine
