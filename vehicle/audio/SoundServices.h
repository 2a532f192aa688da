#pragma once
// The sound services of the main scene, set up as its scene data would set them: the
// effect manager with its named sounds and pool of players, the named effects with the
// generated clips, the UI click, and the garage music's default clip. The main scene is
// never unloaded, so these serve the garage and the races alike. Main thread only.
class MusicManager;

class SoundServices {
public:
    static constexpr const char* kMusicClip = "Sounds/music_main";

    // Creates the "SoundManager", "SoundFX" and "InputReceiveManager" objects and gives
    // `music` (when there is one) its default clip.
    static void Build(MusicManager* music);
};
