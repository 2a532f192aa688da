#pragma once
// Shared ground of the sound tests: an engine with a chosen audio output and a listener,
// the game's resource roots (so the generated clips load), preferences in a fresh
// folder, and the sound services' process-wide state put back to its first-use values.
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/engine/io/TempDir.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/tween/TweenManager.h"
#include "vehicle/audio/MusicManager.h"
#include "vehicle/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace soundtest {

inline void ResetSoundStatics() {
    SoundManager::volume = 1;
    SoundManager::allSounds.clear();
    SoundManager::soundObjList.clear();
    MusicManager::volume = 0.75f;
    MusicManager::currentScale = 1;
    MusicManager::currrentClip = nullptr;
}

class SoundTest : public ::testing::Test {
protected:
    explicit SoundTest(engine::AudioOutput output = engine::AudioOutput::Headless) : output_(output) {}

    void SetUp() override {
        savedRoots_ = engine::Resources::Roots();
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources",
                                     std::string(TURBOLANE_BINARY_DIR) + "/resources"});
        engine::PlayerPrefs::Load(prefsDir_.path());
        ResetSoundStatics();
        world_ = std::make_unique<audiotest::AudioWorld>(output_);
    }
    void TearDown() override {
        world_.reset();
        ResetSoundStatics();
        engine::Time::SetTimeScale(1);
        engine::PlayerPrefs::Reset();
        engine::Resources::SetRoots(savedRoots_);
    }

    audiotest::AudioWorld& w() { return *world_; }
    engine::Engine& engine() { return world_->engine; }
    bool loopback() const { return world_->audio->output() == engine::AudioOutput::Loopback; }
    static engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Load(std::string("Sounds/") + name); }

    // Every object of a name, active or not.
    static size_t CountNamed(const std::string& name) {
        size_t n = 0;
        engine::Engine::Current()->ForEachObject([&](engine::GameObject* o) {
            if (o->name() == name && !o->IsMarkedForDestroy()) ++n;
            return true;
        });
        return n;
    }

    testio::TempDir prefsDir_;

private:
    engine::AudioOutput output_;
    std::vector<std::filesystem::path> savedRoots_;
    std::unique_ptr<audiotest::AudioWorld> world_;
};

} // namespace soundtest
