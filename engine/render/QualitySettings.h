#pragma once
// Graphics quality levels and the settings they carry: multisampling (0, 2, 4 or 8
// samples; the GL backend recreates its framebuffer on the next frame after a change),
// vertical sync, the resolution scale of the 3D image, and the frame-rate target. The
// preset table is replaceable and `levelChanged` lets a game apply more per level.
// Process-wide; main thread only.
#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct QualityPreset {
    std::string name;
    int antiAliasing = 0;          // samples
    int vSyncCount = 0;            // 0 off, 1 every vertical blank
    float resolutionScale = 1.0f;  // of the window size, 0.25..2
    int targetFrameRate = -1;      // -1 leaves the engine's value alone
    int shadowMapSize = 0;         // texels a side of the sun's shadow map; 0 none
    bool cornerLighting = false;   // the sun and highlights per vertex, not per pixel
};

class QualitySettings {
public:
    // Low, Normal, High, Ultra; multisampling on for the upper two.
    static std::vector<QualityPreset> DefaultPresets();
    // For a software rasteriser, where every pixel costs CPU time: Low draws the 3D image
    // at half the window's size, lit per vertex, and Normal at three quarters (the UI
    // stays at full size);
    // the sun's shadow map and multisampling come only with Ultra, which is never chosen
    // for the player, so a level stored by an older automatic choice stays affordable.
    static std::vector<QualityPreset> SoftwarePresets();
    static void SetPresetTable(std::vector<QualityPreset> presets);  // an empty table is refused
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();

    static int GetQualityLevel();
    // Clamped to the table. Applies the preset's vsync, scale and frame rate, and its
    // multisampling only with applyExpensiveChanges; then raises levelChanged.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static inline Event<int> levelChanged;

    static int antiAliasing();
    // 0, 2, 4 or 8; other values fall to the next lower of these (1 -> 0, 3 -> 2, 16 -> 8).
    static void SetAntiAliasing(int samples);
    // Of the preset in force.
    static int shadowMapSize();
    static bool cornerLighting();
    static int vSyncCount();
    static void SetVSyncCount(int count);  // clamped to 0..2
    // Scale of the 3D image against the window; clamped to 0.25..2, non-finite refused.
    static float resolutionScalingFixedDPIFactor();
    static void SetResolutionScalingFixedDPIFactor(float factor);

    // Raised by every change; the renderer and the window compare it each frame.
    static uint64_t version();
    static void Reset();  // default table, level 0's settings, no handlers
};

} // namespace engine
