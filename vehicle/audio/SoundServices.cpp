/*
 * Creates the sound service objects for the main scene and gives the music its first clip, which
 * must happen before MusicManager::Start reads it.
 */
#include "vehicle/audio/SoundServices.h"

#include "engine/core/GameObject.h"
#include "vehicle/audio/InputReceiveManager.h"
#include "vehicle/audio/MusicManager.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/audio/SoundManager.h"

void SoundServices::Build(MusicManager* music) {
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // Start reads this flag, so it is set right after creation.
    sound->loadAllSoundsAtStart = true;
    engine::GameObject::Create("SoundFX")->AddComponent<SoundFX>()->LoadClips(SoundManager::kDefaultSoundPath);
    engine::GameObject::Create("InputReceiveManager")->AddComponent<InputReceiveManager>();
    if (music) music->defaultClip = engine::AudioClip::Load(kMusicClip);
}
