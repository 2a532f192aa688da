/*
 * Loads the named effect clips from one folder and forwards each play request to SoundManager,
 * keeping no playback state of its own.
 */
#include "vehicle/audio/SoundFX.h"

#include "vehicle/audio/SoundManager.h"

#include <string>

void SoundFX::Play(const engine::AudioClipPtr& clip, engine::Vector3 pos, float distance) {
    // The position is applied to the temporary player; the last two arguments are a minimum
    // distance of 1 and a spatial blend of 0.
    SoundManager::PlayClip(clip, true, pos, distance, 1, 0);
}

// Replaces every clip field, so a second call with another folder swaps the whole set.
void SoundFX::LoadClips(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    auto load = [&](const char* name) { return engine::AudioClip::Load(base + name); };
    winSound = load("sfx_win");
    loseSound = load("sfx_lose");
    crashSndFx = load("sfx_crash");
    upgrageAndBuySndFx = load("sfx_buy");
    startSndFx = load("sfx_start");
    carPassLow = load("sfx_pass_low");
    carPassHigh = load("sfx_pass_high");
    hitBot = load("sfx_hit_bot");
    levelHardWarning = load("sfx_warning");
    supperCar = load("sfx_supercar");
    winCongratulation = load("sfx_congrats");
    updateCoinGara = load("sfx_coin_count");
    notice = load("sfx_notice");
    click = load("sfx_click");
    collectGold = load("sfx_gold");
    collectDiamond = load("sfx_diamond");
    collectNitro = load("sfx_nitro_pick");
    spin = load("sfx_spin");
    fly = load("sfx_fly");
    vibrate = load("sfx_vibrate");
}
