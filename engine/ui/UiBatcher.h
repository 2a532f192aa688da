#pragma once
// Turns the canvases into one draw list: every visible graphic's mesh in canvas world
// space (screen pixels for overlay canvases), coloured by its tint and group alpha,
// in draw order, with neighbouring meshes that share texture, clip and canvas merged
// into one draw. Graphics that are fully transparent or clipped away are left out.
// Works headless (no GL); the GL backend draws the result. Main thread only.
#include "engine/ui/UiMesh.h"

namespace engine {

class UiBatcher {
public:
    // Lays out nothing: call Canvas::ForceUpdateCanvases first. When nothing drawn has
    // changed since this batcher last filled `out`, `out` is left as it is.
    void Build(UiDrawList& out);

private:
    // A hash of everything the batch would be made of; 0 when a graphic cannot tell.
    uint64_t Signature();

    UiMesh scratch_;
    const UiDrawList* lastOut_ = nullptr;
    uint64_t lastSignature_ = 0;
    size_t lastCommands_ = 0, lastVertices_ = 0;
};

} // namespace engine
