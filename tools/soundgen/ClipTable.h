#pragma once
// The clip table (resources/Data/SoundClips.json): every clip the game names, with its
// recipe kind, nominal length, channel count, loop flag, whether it plays on positional
// sources, and for engine layers the profile, layer and reference rpm. The generator
// renders from it; the game reads the same file to find names and reference rpms.
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct EngineProfile {
    std::string name;
    int cylinders = 4;
    double bodyHz = 180;     // exhaust body resonance
    double formant1Hz = 700;
    double formant2Hz = 2000;
    double unevenness = 0.1;  // 0..1, spread of the cylinders' pulse strengths
};

struct ClipSpec {
    std::string name;
    std::string kind;
    double length = 1;  // s
    int channels = 1;
    bool loop = false;
    bool positional = false;  // "space": "3d"
    // Engine layers only.
    std::string profile;
    std::string layer;
    bool interior = false;
    double refRpm = 0;
};

struct ClipTable {
    int sampleRate = 44100;
    unsigned long long seed = 1;
    std::vector<EngineProfile> profiles;
    std::vector<ClipSpec> clips;

    const EngineProfile* Profile(const std::string& name) const;
    const ClipSpec* Find(const std::string& name) const;

    // Parses and checks the table. Clip names become file names, so only letters,
    // digits, '_' and '-' are accepted. On failure returns none and sets `error`.
    static std::optional<ClipTable> Parse(const std::string& json, std::string& error);
    static std::optional<ClipTable> Load(const std::string& path, std::string& error);
};

// The recipe kinds the generator knows.
const std::vector<std::string>& KnownKinds();
// Engine layer names in synthesiser order.
const std::vector<std::string>& EngineLayers();

} // namespace soundgen
