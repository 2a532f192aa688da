// Clips from files: found through the resource roots, decoded by libsndfile, cached,
// and refused safely when the file is missing, broken or not what we can play.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resource root of its own for each test; the previous roots come back afterwards.
class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string that
        // outlives the call.
        std::string pattern = (fs::temp_directory_path() / "turbolane-audio-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "Sounds");
        // The roots are saved before SetRoots replaces them; the other way round TearDown would
        // restore the temporary folder.
        saved_ = Resources::Roots();
        Resources::SetRoots({root_});
        AudioClip::UnloadUnused();
    }
    void TearDown() override {
        // Runs after the test body, when its local clip pointers are gone, so the clips they held
        // can be unloaded here too.
        AudioClip::UnloadUnused();
        Resources::SetRoots(saved_);
        fs::remove_all(root_);
    }
    // Writes `seconds` of a 440 Hz tone with libsndfile in the given format.
    fs::path Write(const std::string& rel, int format, int channels, int rate, float seconds) {
        fs::path p = root_ / rel;
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        // EXPECT rather than ASSERT, because ASSERT may only be used in functions that return
        // void.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        // The cast comes before the multiplication, so the buffer holds whole frames: 0.5 s at
        // 22050 Hz is 11025 frames in any channel count.
        std::vector<float> s(static_cast<size_t>(seconds * rate) * channels);
        // The integer division i / channels gives the frame number, so the channels of one frame
        // get the same value: stereo samples 0 and 1 both belong to frame 0.
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * std::sin(2 * 3.14159265f * 440 * (i / channels) / rate);
        // The writef call counts frames, not single samples, hence the division by the channel
        // count.
        sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size() / channels));
        // Closing completes the file on disk; a test loads it right after this function returns.
        sf_close(f);
        return p;
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk when Put
    // returns.
    void Put(const std::string& rel, const std::string& bytes) { std::ofstream(root_ / rel, std::ios::binary) << bytes; }

    fs::path root_;
    std::vector<fs::path> saved_;
};

} // namespace

TEST_F(ClipFiles, LoadsWavAndOggByResourcePathAndCachesThem) {
    Write("Sounds/beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5f);
    Write("Sounds/theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.0f);
    auto beep = AudioClip::Load("Sounds/beep");
    auto theme = AudioClip::Load("Sounds/theme");
    ASSERT_TRUE(beep && theme);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->frequency(), 22050);
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    EXPECT_EQ(theme->channels(), 2);
    EXPECT_NEAR(theme->length(), 1.0f, 0.01f);
    // Comparing the shared pointers checks for the same object, not merely equal contents.
    EXPECT_EQ(AudioClip::Load("Sounds/beep"), beep) << "cached";

    // The weak pointer watches the clip without holding it, so after the reset below only the
    // cache can keep it alive.
    std::weak_ptr<AudioClip> gone = theme;
    theme.reset();
    EXPECT_EQ(AudioClip::UnloadUnused(), 1) << "only the clip nobody holds goes";
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(AudioClip::Load("Sounds/beep"), beep);
}

// b is written before a, and in another format, so neither creation order nor extension can give
// the expected order. The clip in the subfolder must not be taken.
TEST_F(ClipFiles, LoadAllTakesTheSoundFilesOfAFolderInNameOrder) {
    Write("Sounds/b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.1f);
    Write("Sounds/a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.1f);
    Put("Sounds/readme.txt", "not a sound");
    fs::create_directories(root_ / "Sounds/sub");
    Write("Sounds/sub/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.1f);
    LogCapture log;
    auto all = AudioClip::LoadAll("Sounds");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "a");
    EXPECT_EQ(all[1]->name(), "b");
    EXPECT_EQ(log.Count("[AudioClip]"), 0u) << "a text file beside the clips is no error";
}

TEST_F(ClipFiles, MissingBrokenAndUnplayableFilesGiveNoClipAndAWarning) {
    // The size is plausible for a short sound, but there is no RIFF header to decode.
    Put("Sounds/garbage.wav", std::string(4000, '\x7f'));
    Put("Sounds/truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    // A well-formed file, refused for its six channels alone.
    Write("Sounds/surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100, 0.1f);
    Put("Sounds/empty.wav", "");
    for (const char* path : {"Sounds/missing", "Sounds/garbage", "Sounds/truncated", "Sounds/surround", "Sounds/empty",
                             "../outside", "/etc/passwd"}) {
        // A new capture for each path, so that a warning about one file cannot satisfy the check
        // for the next.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
        // Either tag will do, since a failure may be reported by the path lookup or by the clip
        // code.
        EXPECT_GE(log.Count("[AudioClip]") + log.Count("[Resources]"), 1u) << path;
    }
}

TEST(AudioClipCreate, RefusesFormatsTheDeviceCannotPlay) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("x", std::vector<int16_t>(300), 3, 44100), nullptr);
    // 301 samples in two channels make 150 frames with one sample left over.
    EXPECT_EQ(AudioClip::Create("x", std::vector<int16_t>(301), 2, 44100), nullptr) << "half a frame";
    EXPECT_EQ(AudioClip::Create("x", std::vector<int16_t>(300), 1, 1000), nullptr);
    EXPECT_EQ(log.Count("[AudioClip] x: unsupported format"), 3u);
    auto ok = AudioClip::CreateFromFloat("ok", {0.0f, 2.0f, -2.0f, std::nanf("")}, 2, 48000);
    ASSERT_NE(ok, nullptr);
    // samples() counts frames: four values in two channels make two.
    EXPECT_EQ(ok->samples(), 2);
    // Full scale is 32767 both ways, so -2 is clamped to -1 and becomes -32767, not -32768.
    EXPECT_EQ(ok->data(), (std::vector<int16_t>{0, 32767, -32767, 0})) << "clamped, NaN silenced";
}
