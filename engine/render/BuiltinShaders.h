#pragma once
// GLSL 3.30 sources of the engine's own programs. The world program carries the
// curved-world bend; CurvedBend.h is its CPU twin and must stay the same formula.
namespace engine::BuiltinShaders {

// Meshes: per-vertex position, normal, uv, colour (locations 0-3) and a per-instance
// model matrix (4-7). Lit and unlit by the uLit switch.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The world program lit per vertex (point lights per pixel), for a software rasteriser's
// lowest level: same inputs and uniforms, no shadow map.
extern const char* const kCornerLitVertex;
extern const char* const kCornerLitFragment;
// Depth only: the sun's shadow map (ShadowPass), drawn with the world vertex stage.
extern const char* const kShadowFragment;
// Camera-facing triangles (particles, lines, sprites): world position, uv, colour.
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
// The gradient sky over a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Screen-space quads in window pixels (lens flares, the UI toolkit's batches).
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

} // namespace engine::BuiltinShaders
