#pragma once
// The sound of one engine: its exterior and interior clip sets and the curves that give
// each layer its volume factor (0..1) and pitch over the rpm ratio (rpm / the car's
// maximum rpm, 0..1), or over the speed ratio for the reverse layer. Shared by every car
// with that engine; read-only once built.
#include "engine/core/AnimationCurve.h"
#include "vehicle/audio/CarSoundDataAssets.h"

#include <memory>
#include <string_view>

class LayeredSoundConfig {
public:
    CarSoundDataAssets exterior, interior;
    engine::AnimationCurve idleVolCurve, idlePitchCurve, lowVolCurve, lowPitchCurve, medVolCurve, medPitchCurve,
        highVolCurve, highPitchCurve, maxRPMVolCurve, reversingVolCurve, reversingPitchCurve;

    // The authored voice of a generated engine profile: its clips and the game's curves.
    static std::shared_ptr<LayeredSoundConfig> ForProfile(std::string_view profile);
    // The curves alone (no clips).
    static LayeredSoundConfig StandardCurves();
};
