#pragma once
// Surface pictures made in code at start-up: grey-scale detail that multiplies a
// material's own colour, so one picture serves every theme's tint. All tile seamlessly,
// repeat and are mipmapped (the road runs far into the distance). Made once on first
// use and shared. Main thread only.
#include "engine/render/Texture.h"

namespace content {

class SurfaceTextures {
public:
    // Grain and patches of wear, one tile per 4 m of road.
    static const engine::TexturePtr& Asphalt();
    // Paint worn by tyres: mostly bright, with dull scuffs (for the lane marks).
    static const engine::TexturePtr& LanePaint();
    // Grass or sand: blotches at two scales.
    static const engine::TexturePtr& Verge();
    // A building face: one bay (a window's frame and the floor slab under it) per tile.
    static const engine::TexturePtr& Facade();
    static constexpr float kAsphaltTile = 4.0f;  // m per tile
    static constexpr float kVergeTile = 6.0f;    // m per tile
    static constexpr float kBay = 3.0f;          // m per facade tile, both ways
};

} // namespace content
