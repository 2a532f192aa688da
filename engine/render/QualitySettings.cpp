/*
 * Holds the process-wide quality state: a preset table, the level in force and the settings
 * applied from it. SetQualityLevel pushes a preset through the individual setters, which clamp and
 * store, while shadow size and corner lighting are read straight from the table. Changes raise one
 * version counter, which readers compare to notice them.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct State {
    std::vector<QualityPreset> presets = QualitySettings::DefaultPresets();
    int level = 0;
    int antiAliasing = 0;
    int vSync = 0;
    float scale = 1.0f;
    uint64_t version = 1;
};

// Built on first use, so calls during static initialisation find it ready.
State& S() {
    static State s;
    return s;
}

} // namespace

std::vector<QualityPreset> QualitySettings::DefaultPresets() {
    return {
        {"Low", 0, 0, 1.0f, -1, 0},
        {"Normal", 0, 0, 1.0f, -1, 512},
        {"High", 2, 0, 1.0f, -1, 512},
        {"Ultra", 2, 0, 1.0f, -1, 1024},
    };
}

std::vector<QualityPreset> QualitySettings::SoftwarePresets() {
    std::vector<QualityPreset> presets = DefaultPresets();
    presets[0].resolutionScale = 0.5f;
    presets[0].cornerLighting = true;
    presets[1].resolutionScale = 0.75f;
    for (int level : {1, 2}) {
        presets[level].antiAliasing = 0;
        presets[level].shadowMapSize = 0;
    }
    return presets;
}

// Keeps the level inside the new table, as other getters index with it unchecked. Shadow size and
// corner lighting follow the new table at once; the stored settings wait for SetQualityLevel.
void QualitySettings::SetPresetTable(std::vector<QualityPreset> presets) {
    if (presets.empty()) {
        Log::Warning("[QualitySettings] an empty preset table is refused");
        return;
    }
    auto& s = S();
    s.presets = std::move(presets);
    s.level = std::clamp(s.level, 0, static_cast<int>(s.presets.size()) - 1);
    ++s.version;
}

const std::vector<QualityPreset>& QualitySettings::presets() { return S().presets; }

int QualitySettings::shadowMapSize() { return std::max(0, S().presets[S().level].shadowMapSize); }

bool QualitySettings::cornerLighting() { return S().presets[S().level].cornerLighting; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& p : S().presets) out.push_back(p.name);
    return out;
}

int QualitySettings::GetQualityLevel() { return S().level; }

// Level 9 of a four-row table becomes 3. The setters raise the version only when their value
// differs, so the raise at the end covers the settings read from the table. Handlers run last and
// see everything applied.
void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    auto& s = S();
    s.level = std::clamp(level, 0, static_cast<int>(s.presets.size()) - 1);
    const QualityPreset& p = s.presets[s.level];
    if (applyExpensiveChanges) SetAntiAliasing(p.antiAliasing);
    SetVSyncCount(p.vSyncCount);
    SetResolutionScalingFixedDPIFactor(p.resolutionScale);
    if (p.targetFrameRate > 0)
        if (Engine* e = Engine::Current()) e->targetFrameRate = p.targetFrameRate;
    ++s.version;
    levelChanged.Invoke(s.level);
}

int QualitySettings::antiAliasing() { return S().antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
    int v = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    auto& s = S();
    if (v == s.antiAliasing) return;
    s.antiAliasing = v;
    ++s.version;
}

int QualitySettings::vSyncCount() { return S().vSync; }

void QualitySettings::SetVSyncCount(int count) {
    auto& s = S();
    count = std::clamp(count, 0, 2);
    if (count == s.vSync) return;
    s.vSync = count;
    ++s.version;
}

float QualitySettings::resolutionScalingFixedDPIFactor() { return S().scale; }

void QualitySettings::SetResolutionScalingFixedDPIFactor(float factor) {
    // Tested before the clamp, because NaN would pass through it.
    if (!std::isfinite(factor)) {
        Log::Warning("[QualitySettings] resolution scale must be finite");
        return;
    }
    auto& s = S();
    factor = std::clamp(factor, 0.25f, 2.0f);
    if (factor == s.scale) return;
    s.scale = factor;
    ++s.version;
}

uint64_t QualitySettings::version() { return S().version; }

// The version carries on instead of returning to 1, so a reader that remembers an old number can't
// mistake the reset state for one it has seen.
void QualitySettings::Reset() {
    auto& s = S();
    uint64_t v = s.version;
    s = State{};
    s.version = v + 1;
    levelChanged.Clear();
}

} // namespace engine
