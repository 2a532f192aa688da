#pragma once
// Sound data: 16-bit PCM, mono or stereo, decoded whole into memory (the game's clips
// are short; the music loop is the longest). A clip is shared by every source playing
// it; the audio device makes its own buffer of it on first play and drops that buffer
// when the clip goes.
//
// Loading goes through Resources (so the generated Sounds folder is found after the
// source one, and paths stay inside the resource roots): "Sounds/sfx_click" resolves to
// the first of sfx_click, sfx_click.wav, sfx_click.ogg. Decoding is libsndfile's. A
// missing, unreadable or hostile file gives no clip and one warning, never a crash.
// Loaded clips stay cached by path until UnloadUnused. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    // Longest clip accepted from a file (frames at its own rate), so a header that lies
    // about its size cannot make us allocate without bound.
    static constexpr int64_t kMaxSeconds = 15 * 60;

    // A clip from interleaved samples, for generated sounds and tests. None (and a
    // warning) for a channel count other than 1 or 2, a rate outside 8..192 kHz, or
    // sample data that is not whole frames.
    static AudioClipPtr Create(std::string name, std::vector<int16_t> interleaved, int channels, int frequency);
    static AudioClipPtr CreateFromFloat(std::string name, const std::vector<float>& interleaved, int channels,
                                        int frequency);

    // By resource path without extension, cached. Its name is the last path element.
    static AudioClipPtr Load(std::string_view resourcePath);
    // Every clip directly in a resource folder, sorted by name. Files that are not sound
    // are passed over quietly; a sound file that fails to decode is warned about.
    static std::vector<AudioClipPtr> LoadAll(std::string_view folder);
    // Decodes one file (not cached, not confined to the resource roots: for tools and
    // tests that have a path of their own).
    static AudioClipPtr LoadFile(const std::filesystem::path& file, std::string name);
    // Drops cached clips nobody else holds; returns how many went.
    static int UnloadUnused();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return frames_; }  // frames (samples per channel)
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }  // s
    double lengthDouble() const { return static_cast<double>(frames_) / frequency_; }
    const std::vector<int16_t>& data() const { return data_; }  // interleaved
    uint64_t id() const { return id_; }

    // The data stays in memory for as long as the clip lives: clips are small, and a
    // source that plays it again must not wait for a reload.
    void UnloadAudioData() {}

private:
    AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency);

    std::string name_;
    std::vector<int16_t> data_;
    int channels_;
    int frequency_;
    int frames_;
    uint64_t id_;
};

} // namespace engine
