#pragma once
// The game's named one-shot effects: one clip field per effect (scene data) and one play
// operation per effect. Every operation plays its clip through SoundManager::PlayClip as
// a 2D sound (spatial blend 0) at the effect volume, with `distance` as the maximum
// distance; callers pass the zero vector and 20. A missing clip plays nothing. The nitro
// pickup deliberately plays nothing. One instance (the first wins). Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "foundation/app/StaticInstance.h"

#include <string_view>

class SoundFX : public Singleton<SoundFX> {
public:
    engine::AudioClipPtr winSound, loseSound, crashSndFx, upgrageAndBuySndFx, startSndFx, carPassLow, carPassHigh,
        hitBot, levelHardWarning, supperCar, winCongratulation, updateCoinGara, notice, click, collectGold,
        collectDiamond, collectNitro, spin, fly, vibrate;

    void Win(engine::Vector3 _posision, float distance) { Play(winSound, _posision, distance); }
    void Lose(engine::Vector3 _posision, float distance) { Play(loseSound, _posision, distance); }
    void crashSnd(engine::Vector3 _posision, float distance) { Play(crashSndFx, _posision, distance); }
    void upgrageAndBuySnd(engine::Vector3 _posision, float distance) { Play(upgrageAndBuySndFx, _posision, distance); }
    void startSnd(engine::Vector3 _posision, float distance) { Play(startSndFx, _posision, distance); }
    void carPassLowSnd(engine::Vector3 _posision, float distance) { Play(carPassLow, _posision, distance); }
    void carPassHighSnd(engine::Vector3 _posision, float distance) { Play(carPassHigh, _posision, distance); }
    void hitBotSnd(engine::Vector3 _posision, float distance) { Play(hitBot, _posision, distance); }
    void levelHardWarningSnd(engine::Vector3 _posision, float distance) { Play(levelHardWarning, _posision, distance); }
    void supperCarSnd(engine::Vector3 _posision, float distance) { Play(supperCar, _posision, distance); }
    void winCongratulationSnd(engine::Vector3 _posision, float distance) { Play(winCongratulation, _posision, distance); }
    void UpdateCurrencyGaraSnd(engine::Vector3 _posision, float distance) { Play(updateCoinGara, _posision, distance); }
    void noticeSnd(engine::Vector3 _posision, float distance) { Play(notice, _posision, distance); }
    void ClickSnd(engine::Vector3 _posision, float distance) { Play(click, _posision, distance); }
    void collectGoldSnd(engine::Vector3 _posision, float distance) { Play(collectGold, _posision, distance); }
    void collectDiamondSnd(engine::Vector3 _posision, float distance) { Play(collectDiamond, _posision, distance); }
    // The nitro pickup is silent by design; its clip stays unused.
    void collectNitroSnd(engine::Vector3 /*_posision*/, float /*distance*/) {}
    void SpinSnd(engine::Vector3 _posision, float distance) { Play(spin, _posision, distance); }
    void FlySnd(engine::Vector3 _posision, float distance) { Play(fly, _posision, distance); }
    void vibrateSnd(engine::Vector3 _posision, float distance) { Play(vibrate, _posision, distance); }

    // Fills every clip field from the generated clips in `folder` (the scene data of the
    // main scene: the clips are made by the sound generator, not assigned in an editor).
    void LoadClips(std::string_view folder = "Sounds");

private:
    static void Play(const engine::AudioClipPtr& clip, engine::Vector3 pos, float distance);
};
