// The sound generator as the build uses it: the real executable, the real clip table,
// and the WAV files read back through libsndfile (a reader the generator does not share).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kGenerator = std::string(TURBOLANE_BINARY_DIR) + "/tools/soundgen/turbolane_soundgen";
const std::string kTable = std::string(TURBOLANE_SOURCE_DIR) + "/resources/Data/SoundClips.json";

class TempDir {
public:
    TempDir() {
        // A named string, because mkdtemp writes the final folder name into it.
        std::string pattern = (fs::temp_directory_path() / "turbolane-soundgen-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the raw status of std::system, in which 0 means the generator ran and exited with
// success; callers compare it with 0 and nothing else.
int RunGenerator(const std::string& table, const fs::path& out) {
    std::string cmd = "'" + kGenerator + "' --table '" + table + "' --out '" + out.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

struct Wav {
    SF_INFO info{};
    std::vector<std::vector<float>> channels;  // -1..1
    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Fills w and returns false when the file cannot be opened or holds fewer frames than its header
// promises.
bool ReadWav(const fs::path& p, Wav& w) {
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &w.info);
    if (!f) return false;
    // libsndfile counts in frames, one sample per channel, so the buffer needs frames times
    // channels values.
    std::vector<short> raw(static_cast<size_t>(w.info.frames * w.info.channels));
    sf_count_t got = sf_readf_short(f, raw.data(), w.info.frames);
    sf_close(f);
    w.channels.assign(w.info.channels, std::vector<float>(static_cast<size_t>(got)));
    // Samples are interleaved: in a stereo file, frame 3 of channel 1 is raw[7]. Dividing by 32768
    // maps -32768 to exactly -1 and 32767 to just under 1.
    for (sf_count_t i = 0; i < got; ++i)
        for (int c = 0; c < w.info.channels; ++c)
            w.channels[c][i] = raw[i * w.info.channels + c] / 32768.0f;
    return got == w.info.frames;
}

// A loop clicks where it joins when the sound steps (first difference) or turns
// (second difference) across the seam more sharply than it does anywhere inside. The
// 99.9th percentile keeps a sharp transient that happens to sit at the seam (an engine
// pulse) from failing a good loop.
bool SeamIsContinuous(const std::vector<float>& x, double* ratio = nullptr) {
    // Needs at least three samples; with fewer there are no inner differences to take a percentile
    // of.
    const size_t n = x.size();
    // Reads the clip as a ring: with n = 100, index -1 gives 99 and -2 gives 98. The added n is
    // needed because % keeps the sign of a negative number, and the casts keep the sum signed.
    auto at = [&](long long i) { return x[static_cast<size_t>((i % static_cast<long long>(n) + n) % n)]; };
    // Takes its own copy because it sorts. For a clip of 44100 samples there are 44098
    // differences, and index 44052 is picked, which leaves the sharpest 45 out of account.
    auto typical = [](std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(0.999 * static_cast<double>(v.size() - 1))];
    };
    std::vector<float> d1, d2;
    // Stays inside the clip, so the seam itself never feeds the limits it is measured against.
    for (size_t i = 1; i + 1 < n; ++i) {
        d1.push_back(std::fabs(x[i] - x[i - 1]));
        d2.push_back(std::fabs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    // One step of a 16-bit sample. The allowance covers rounding in very quiet loops and keeps the
    // limits above zero for a silent one, so the ratio below never divides by zero.
    const float lsb = 1.0f / 32768.0f;
    float limit1 = 2 * typical(d1) + 2 * lsb, limit2 = 2 * typical(d2) + 4 * lsb;
    float step = std::fabs(at(0) - at(-1));
    // Two bends touch the seam, one centred on the first sample and one on the last; the sharper
    // one counts.
    float turn = std::max(std::fabs(at(1) - 2 * at(0) + at(-1)), std::fabs(at(0) - 2 * at(-1) + at(-2)));
    // A ratio above 1 means the seam failed, and by how much; it serves the failure message.
    if (ratio) *ratio = std::max(step / limit1, turn / limit2);
    return step <= limit1 && turn <= limit2;
}

// The lag (in samples, interpolated) of the strongest self-similarity within `lo..hi`.
double BestLag(const std::vector<float>& x, int lo, int hi) {
    // Correlates the clip with itself shifted by each lag, wrapping at the end as a loop does.
    const size_t n = x.size();
    std::vector<double> r(hi - lo + 1);
    for (int lag = lo; lag <= hi; ++lag) {
        double s = 0;
        for (size_t i = 0; i < n; ++i) s += static_cast<double>(x[i]) * x[(i + lag) % n];
        r[lag - lo] = s;
    }
    size_t k = static_cast<size_t>(std::max_element(r.begin(), r.end()) - r.begin());
    double shift = 0;
    // Fits a parabola through the peak and its neighbours to place the top between samples: 8, 10,
    // 9 gives 0.5 * -1 / -3, about 0.17 towards the larger neighbour. A peak at the edge of the
    // range lacks a neighbour and stays unshifted.
    if (k > 0 && k + 1 < r.size()) {
        double a = r[k - 1], b = r[k], c = r[k + 1];
        if (a - 2 * b + c != 0) shift = 0.5 * (a - c) / (a - 2 * b + c);
    }
    return lo + static_cast<double>(k) + shift;
}

json Table() { return json::parse(Slurp(kTable)); }

// Renders the real table once for the whole suite.
class SoundGenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        // The status is kept rather than asserted here, so that SetUp can stop each test with a
        // clear message before it reads any file.
        status_ = RunGenerator(kTable, dir_->path());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(status_, 0) << "the generator failed on the clip table"; }
    static fs::path Out(const std::string& name) { return dir_->path() / (name + ".wav"); }

    static TempDir* dir_;
    static int status_;
};
TempDir* SoundGenTest::dir_ = nullptr;
// Starts as a failure, so the tests cannot pass on a generator that was never run.
int SoundGenTest::status_ = -1;

} // namespace

TEST_F(SoundGenTest, SecondRunWritesTheSameBytesForEveryClipOfTheTable) {
    TempDir again;
    ASSERT_EQ(RunGenerator(kTable, again.path()), 0);

    json table = Table();
    std::set<std::string> expected, written;
    for (const json& c : table["clips"]) expected.insert(c["name"].get<std::string>() + ".wav");
    for (const auto& e : fs::directory_iterator(dir_->path())) written.insert(e.path().filename().string());
    // Comparing sets catches a clip that was not written as well as a file the table does not
    // name.
    EXPECT_EQ(written, expected);
    for (const std::string& f : expected)
        EXPECT_TRUE(Slurp(dir_->path() / f) == Slurp(again.path() / f)) << f << " differs between runs";
}

TEST_F(SoundGenTest, ClipsHaveTheFormatLengthAndChannelsTheTableGives) {
    json table = Table();
    const int rate = table["sampleRate"];
    for (const json& c : table["clips"]) {
        const std::string name = c["name"];
        SCOPED_TRACE(name);
        Wav w;
        ASSERT_TRUE(ReadWav(Out(name), w));
        EXPECT_EQ(w.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(w.info.samplerate, rate);
        EXPECT_EQ(w.info.channels, c["channels"].get<int>());
        if (c["space"] == "3d") {
            EXPECT_EQ(w.info.channels, 1) << "positional sources need mono clips";
        }

        double seconds = static_cast<double>(w.frames()) / rate, nominal = c["length"];
        if (c["kind"] == "engine") {
            // Trimmed to whole engine cycles (two crank turns): within half a cycle.
            double cycle = 120.0 / c["refRpm"].get<double>();
            // At a refRpm of 1500 a cycle lasts 120 / 1500 = 0.08 s, so the length may be off by
            // 0.04 s, plus one sample for rounding.
            EXPECT_LE(std::fabs(seconds - nominal), cycle / 2 + 1.0 / rate);
        } else {
            // Other kinds must match to the sample: 0.1 s at 44100 Hz is 4410 frames.
            EXPECT_EQ(w.frames(), static_cast<size_t>(std::llround(nominal * rate)));
        }

        float peak = 0;
        double sum = 0;
        for (const auto& ch : w.channels)
            for (float v : ch) {
                peak = std::max(peak, std::fabs(v));
                sum += static_cast<double>(v) * v;
            }
        double rms = std::sqrt(sum / static_cast<double>(w.frames() * w.info.channels));
        if (c["kind"] == "silence") {
            EXPECT_EQ(peak, 0.0f);
        } else {
            EXPECT_GT(rms, 0.02) << "too quiet to be heard";
            // The bound is the largest positive 16-bit value, so a single sample at either end of
            // the range fails the clip.
            EXPECT_LT(peak, 32767.0f / 32768.0f) << "clipped at full scale";
        }
    }
}

TEST_F(SoundGenTest, LoopsJoinWithoutAStepOrAKink) {
    json table = Table();
    int loops = 0;
    for (const json& c : table["clips"]) {
        if (!c["loop"].get<bool>()) continue;
        const std::string name = c["name"];
        Wav w;
        ASSERT_TRUE(ReadWav(Out(name), w)) << name;
        ++loops;
        for (size_t ch = 0; ch < w.channels.size(); ++ch) {
            double ratio = 0;
            EXPECT_TRUE(SeamIsContinuous(w.channels[ch], &ratio)) << name << " channel " << ch << " seam/limit " << ratio;
        }
    }
    // Guards against a table in which hardly anything is marked as a loop, which would let the
    // checks above pass almost unused.
    EXPECT_GT(loops, 50);
}

TEST(SoundGenSeam, TellsAWholeNumberOfCyclesFromACutOne) {
    // The check itself: 100 cycles of a tone loop cleanly; 100.25 cycles end in a step,
    // 100.5 cycles end at a zero crossing but turn back sharply.
    auto tone = [](double cycles) {
        // The sample after the last would begin the next cycle, so a whole number of cycles wraps
        // exactly.
        std::vector<float> x(44100);
        for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5f * std::sin(2 * M_PI * cycles * i / x.size());
        return x;
    };
    EXPECT_TRUE(SeamIsContinuous(tone(100.0)));
    // The tone moves at most about 0.007 per sample, but here it ends near its peak of 0.5 and
    // jumps back to 0.
    EXPECT_FALSE(SeamIsContinuous(tone(100.25)));
    // The step at the seam is as small as any inside, so the turn has to catch it: about 0.014
    // against a limit near 0.0003.
    EXPECT_FALSE(SeamIsContinuous(tone(100.5)));
}

TEST_F(SoundGenTest, EngineLayersRepeatOnceEveryEngineCycleOfTheirReferenceRpm) {
    // A synthesiser plays a layer at pitch rpm / refRpm, which only lines up when the clip
    // really runs at refRpm: its strongest period is one engine cycle, 120 / refRpm s.
    json table = Table();
    const int rate = table["sampleRate"];
    int checked = 0;
    for (const json& c : table["clips"]) {
        // The layer is read after the kind has matched, because a const json must not be indexed
        // with a key it lacks.
        if (c["kind"] != "engine" || c["layer"] == "reverse") continue;  // the whine dominates reverse
        const std::string name = c["name"];
        Wav w;
        ASSERT_TRUE(ReadWav(Out(name), w)) << name;
        double expected = rate * 120.0 / c["refRpm"].get<double>();
        // At 44100 Hz and 1500 rpm a cycle is 3528 samples, and lags from 3175 to 3880 are tried.
        // The narrow window keeps half or double cycles, which also correlate well, from winning.
        double lag = BestLag(w.channels[0], static_cast<int>(expected * 0.9), static_cast<int>(expected * 1.1));
        EXPECT_NEAR(lag / expected, 1.0, 0.005) << name;
        ++checked;
    }
    // Eight of the nine layers count for each profile, as reverse is skipped, which makes at least
    // 32.
    EXPECT_GE(checked, 2 * 2 * 8) << "at least two engine profiles with exterior and interior layers";
}

TEST_F(SoundGenTest, HigherLayersOfAnEngineRunFaster) {
    json table = Table();
    std::map<std::string, std::map<std::string, double>> rpm;  // profile -> layer -> refRpm
    for (const json& c : table["clips"])
        if (c["kind"] == "engine" && !c["interior"].get<bool>()) rpm[c["profile"]][c["layer"]] = c["refRpm"];
    ASSERT_GE(rpm.size(), 2u);
    for (auto& [profile, layers] : rpm) {
        SCOPED_TRACE(profile);
        ASSERT_EQ(layers.size(), 9u) << "idle, low/med/high on and off, limiter, reverse";
        EXPECT_LT(layers["idle"], layers["low_on"]);
        EXPECT_LT(layers["low_on"], layers["med_on"]);
        EXPECT_LT(layers["med_on"], layers["high_on"]);
        // Both layers of a band share one refRpm, so the same pitch ratio fits either of them.
        for (const char* band : {"low", "med", "high"})
            EXPECT_EQ(layers[std::string(band) + "_on"], layers[std::string(band) + "_off"]);
    }
}

TEST(SoundGenTable, RefusesATableWhoseNamesWouldLeaveTheOutputFolder) {
    TempDir dir;
    // Created up front because the emptiness check at the end throws when the folder does not
    // exist.
    fs::create_directories(dir.path() / "out");
    for (const char* bad : {"../escaped", "/tmp/abs", "a/b", ""}) {
        json t = {{"sampleRate", 44100},
                  {"clips", {{{"name", bad}, {"kind", "click"}, {"length", 0.1}, {"channels", 1}}}}};
        fs::path table = dir.path() / "table.json";
        // The temporary stream is destroyed at the end of the statement, so the table is flushed
        // and closed before the generator opens it.
        std::ofstream(table) << t.dump();
        EXPECT_NE(RunGenerator(table.string(), dir.path() / "out"), 0) << bad;
    }
    // This is where "../escaped" would land when resolved from the out folder, still inside the
    // temporary one.
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.wav"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
}

TEST(SoundGenTable, RefusesStereoOnAPositionalClip) {
    TempDir dir;
    // Two channels together with "3d" is the pair under test; the format test above holds the
    // files from the real table to the same rule.
    json t = {{"sampleRate", 44100},
              {"clips", {{{"name", "x"}, {"kind", "skid"}, {"length", 1.0}, {"channels", 2}, {"space", "3d"}}}}};
    fs::path table = dir.path() / "table.json";
    std::ofstream(table) << t.dump();
    EXPECT_NE(RunGenerator(table.string(), dir.path() / "out"), 0);
}
