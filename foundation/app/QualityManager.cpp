/*
 * Picks a quality level, applies it to the renderer, stores it in the preferences and tells
 * listeners. Start takes the saved level or, without one, derives it from the device's memory; the
 * buttons step it up or down. All these routes end in SetQuality, which does the applying, saving
 * and notifying and refreshes the caption through the registered instance, if there is one.
 */
#include "foundation/app/QualityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/io/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kMaxLevel = static_cast<int>(Quality::Ultra);

int AntiAliasingFor(Quality q) { return q == Quality::High || q == Quality::Ultra ? 2 : 0; }

const char* Caption(Quality q) {
    switch (q) {
    case Quality::Low: return "LOW";
    case Quality::Normal: return "NORMAL";
    case Quality::High: return "HIGH";
    case Quality::Ultra: return "ULTRA";
    default: return "UNKNOWN";
    }
}

std::string SettingsLine() {
    return FormatNumber(QualitySettings::resolutionScalingFixedDPIFactor()) + " antiAliasing " +
           std::to_string(QualitySettings::antiAliasing());
}

} // namespace

void QualityManager::SetQuality(Quality value) {
    // An unchanged value stops here, with no save and no event.
    if (value == quality) return;
    quality = value;
    QualitySettings::SetAntiAliasing(AntiAliasingFor(value));
    if (QualityManager* m = instance()) m->UpdateStatus();
    Log::Info("ResolutionScalingFixedDPIFactor: " + SettingsLine());
    // Unknown (-1) is applied and saved as 0, while quality and the event keep -1.
    int level = std::clamp(static_cast<int>(value), 0, kMaxLevel);
    QualitySettings::SetQualityLevel(level, true);
    PlayerPrefs::SetInt(kPrefKey, level);
    PlayerPrefs::Save();
    OnQualityChanged.Invoke(static_cast<int>(value));
}

void QualityManager::Awake() { instance_ = this; }

void QualityManager::OnDestroy() {
    // Clears the slot only if it still points here, so an instance whose Awake ran later stays
    // registered.
    if (instance_.get() == this) instance_ = nullptr;
}

void QualityManager::Start() {
    // A software rasteriser shades every pixel on the CPU: its levels draw the 3D image
    // smaller or plainer (QualitySettings::SoftwarePresets), and the automatic choice
    // takes the lowest.
    if (Device::softwareRenderer()) QualitySettings::SetPresetTable(QualitySettings::SoftwarePresets());
    Log::Info("ResolutionScalingFixedDPIFactor Default: " + SettingsLine());
    // -1 marks a missing preference; a saved level above Ultra is capped to it.
    int saved = PlayerPrefs::GetInt(kPrefKey, -1);
    if (saved < 0) SetQuality(AutoCheckQuality());
    else SetQuality(static_cast<Quality>(std::min(saved, kMaxLevel)));
}

// The Android limits on m are strict, the desktop ones inclusive: m = 2048 with g = 256 gives Low
// on Android but Normal on desktop. Both figures must pass, so desktop m = 8192 with g = 300
// misses both High pairs and gets Normal. Ultra is never chosen here.
Quality QualityManager::ChooseFor(bool android, int m, int g) {
    if (android) {
        if ((m > 4096 && g >= 1024) || (m > 3072 && g >= 512)) return Quality::High;
        if (m > 2048 && g >= 256) return Quality::Normal;
        return Quality::Low;
    }
    if ((m >= 8192 && g >= 1024) || (m >= 4096 && g >= 512)) return Quality::High;
    if (m >= 2048 && g >= 256) return Quality::Normal;
    return Quality::Low;
}

Quality QualityManager::AutoCheckQuality() {
    if (Device::softwareRenderer()) return Quality::Low;
    // A desktop build: the Android row of the table never applies here.
    return ChooseFor(false, Device::systemMemorySize(), Device::graphicsMemorySize());
}

// Saves the automatic choice like a player's own, so the next Start reads it back instead of
// measuring again.
void QualityManager::Reset() { SetQuality(AutoCheckQuality()); }

void QualityManager::Next() {
    int current = static_cast<int>(quality);
    int next = current >= 2 ? kMaxLevel : current + 1;
    // Set before SetQuality, which returns early at Ultra and would leave the buttons untouched.
    ChangeBtn(next);
    SetQuality(static_cast<Quality>(next));
    Log::Info("check so 1: " + std::to_string(next));
}

void QualityManager::Prev() {
    // Low gives max(0, -1) = 0 and so stays at Low.
    int prev = std::max(0, static_cast<int>(quality) - 1);
    ChangeBtn(prev);
    SetQuality(static_cast<Quality>(prev));
    Log::Info("check so 2: " + std::to_string(prev));
}

void QualityManager::ChangeBtn(int check) {
    if (GameObject* b = btnNext.get()) b->SetActive(check < kMaxLevel);
    if (GameObject* b = btnPrev.get()) b->SetActive(check > 0);
}

void QualityManager::UpdateStatus() {
    ChangeBtn(static_cast<int>(quality));
    if (Text* t = status.get()) t->SetText(Caption(quality));
}
