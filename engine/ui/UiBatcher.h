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
    // Lays out nothing: call Canvas::ForceUpdateCanvases first.
    void Build(UiDrawList& out);

private:
    UiMesh scratch_;
};

} // namespace engine
