/*
 * Creates sound clips from samples or files and shares loaded ones through a cache keyed by
 * resource path. Load resolves a path, decodes it with LoadFile and stores the result; LoadAll
 * does this for a folder. Create and LoadFile check the format before constructing, since the
 * constructor itself checks nothing. The cache holds one reference to each clip, and UnloadUnused
 * relies on that to find clips with no other owner.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

const std::vector<std::string>& SoundExtensions() {
    static const std::vector<std::string> ext = {".wav", ".ogg"};
    return ext;
}

// The transparent comparator lets Load search with a string_view without building a string first.
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    return cache;
}

// Ids start at 1 and are not reused, so a buffer kept under a dead clip's id cannot be mistaken
// for a new clip's.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

bool ValidFormat(int channels, int frequency) {
    return (channels == 1 || channels == 2) && frequency >= 8000 && frequency <= 192000;
}

std::string LastElement(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// The frame count reads data_ after the move into it, so data_ must stay declared before frames_.
// It also divides by channels, which callers must have checked to be 1 or 2.
AudioClip::AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency),
      frames_(static_cast<int>(data_.size() / static_cast<size_t>(channels))), id_(NextId()) {}

AudioClip::~AudioClip() {
    if (AudioSystem* s = AudioSystem::Current()) s->ForgetClip(id_);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<int16_t> interleaved, int channels, int frequency) {
    // The format test comes first and short-circuits, so the remainder and division never see zero
    // channels. At 44100 Hz the length limit is 900 * 44100 = 39690000 frames.
    if (!ValidFormat(channels, frequency) || interleaved.size() % static_cast<size_t>(channels) != 0 ||
        interleaved.size() / static_cast<size_t>(channels) > static_cast<size_t>(kMaxSeconds * frequency)) {
        Log::Warning("[AudioClip] " + name + ": unsupported format (" + std::to_string(channels) + " channels, " +
                     std::to_string(frequency) + " Hz, " + std::to_string(interleaved.size()) + " samples)");
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

AudioClipPtr AudioClip::CreateFromFloat(std::string name, const std::vector<float>& interleaved, int channels,
                                        int frequency) {
    std::vector<int16_t> pcm(interleaved.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Non-finite samples become silence, and the rest are clamped so the scaled value fits 16
        // bits: 1.0 gives 32767 and -1.0 gives -32767.
        float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > Resources::kMaxResourceBytes) {
        Log::Warning("[AudioClip] " + name + ": " + (ec ? "cannot read " + file.string() : "file too large"));
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        Log::Warning("[AudioClip] " + name + ": cannot decode " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    if (!ValidFormat(info.channels, info.samplerate)) {
        sf_close(f);
        Log::Warning("[AudioClip] " + name + ": unsupported format (" + std::to_string(info.channels) + " channels, " +
                     std::to_string(info.samplerate) + " Hz)");
        return nullptr;
    }
    // Read in blocks up to the cap instead of trusting the frame count in the header.
    const int64_t cap = kMaxSeconds * info.samplerate;
    std::vector<int16_t> pcm;
    std::vector<short> block(static_cast<size_t>(4096 * info.channels));
    int64_t frames = 0;
    for (;;) {
        sf_count_t got = sf_readf_short(f, block.data(), 4096);
        if (got <= 0) break;
        // Tested before the block is appended, so the buffer never grows past the cap.
        if (frames + got > cap) {
            sf_close(f);
            Log::Warning("[AudioClip] " + name + ": longer than " + std::to_string(kMaxSeconds) + " s");
            return nullptr;
        }
        pcm.insert(pcm.end(), block.begin(), block.begin() + got * info.channels);
        frames += got;
    }
    // The error must be read while the handle is still open; a decode error discards the frames
    // already read.
    int err = sf_error(f);
    sf_close(f);
    if (err != SF_ERR_NO_ERROR || frames == 0) {
        Log::Warning("[AudioClip] " + name + ": " + (frames == 0 ? "no sound data in " : "corrupt data in ") +
                     file.string());
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(pcm), info.channels, info.samplerate));
}

AudioClipPtr AudioClip::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto file = Resources::Resolve(resourcePath, SoundExtensions());
    if (!file) {
        Log::Warning("[AudioClip] no sound resource " + std::string(resourcePath));
        return nullptr;
    }
    AudioClipPtr clip = LoadFile(*file, LastElement(resourcePath));
    // Failures are not cached, so a later Load of the same path tries again. The key is the path
    // as given, so two spellings of one file give two clips.
    if (clip) cache.emplace(std::string(resourcePath), clip);
    return clip;
}

std::vector<AudioClipPtr> AudioClip::LoadAll(std::string_view folder) {
    std::vector<AudioClipPtr> out;
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const std::string& name : Resources::List(folder)) {
        std::string path = prefix + name;
        if (!Resources::Resolve(path, SoundExtensions())) continue;  // not a sound file
        if (auto clip = Load(path)) out.push_back(std::move(clip));
    }
    return out;
}

int AudioClip::UnloadUnused() {
    int dropped = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means only the cache holds the clip. Erasing it runs the destructor, which
        // tells the audio system to forget the id.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

} // namespace engine
