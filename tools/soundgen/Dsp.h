#pragma once
// Small, deterministic signal toolkit for the clip generator. Everything here is plain
// float maths in a fixed order, so one build renders the same samples on every run.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr double kPi = 3.14159265358979323846;

// splitmix64: tiny, fast and identical everywhere (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();                         // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Bipolar() { return Range(-1.0, 1.0); }
    double Gauss();                           // mean 0, deviation 1
    static uint64_t Hash(std::string_view text);  // FNV-1a, for per-clip seeds

private:
    uint64_t state_;
};

// RBJ cookbook biquad, direct form I.
class Biquad {
public:
    Biquad() = default;  // passes the signal through
    // Raw coefficients, normalised by a0 here.
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    static Biquad LowPass(double hz, double q, double rate);
    static Biquad HighPass(double hz, double q, double rate);
    static Biquad BandPass(double hz, double q, double rate);  // 0 dB at the centre
    static Biquad Peak(double hz, double q, double gainDb, double rate);
    static Biquad LowShelf(double hz, double gainDb, double rate);

    float Process(float x);
    // Takes another filter's coefficients and keeps this one's state, for sweeps.
    void Retune(const Biquad& f) {
        b0_ = f.b0_, b1_ = f.b1_, b2_ = f.b2_, a1_ = f.a1_, a2_ = f.a2_;
    }
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// In place. A looped buffer is filtered as the circle it is: the first pass only warms
// the filter up on the tail, the kept pass starts from that state, so the filter's
// output runs on across the seam.
void Filter(std::vector<float>& x, Biquad f, bool circular);

// One channel of sound being built. Writes past the end wrap round on a loop and are
// dropped on a one-shot, so events near the end of a loop ring on into its start.
class Track {
public:
    Track(size_t frames, bool loop) : data_(frames, 0.0f), loop_(loop) {}
    size_t size() const { return data_.size(); }
    bool loop() const { return loop_; }
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }
    void Add(long long index, float v);
    float& operator[](size_t i) { return data_[i]; }
    float operator[](size_t i) const { return data_[i]; }

    void Filter(Biquad f) { soundgen::Filter(data_, f, loop_); }
    void Mix(const Track& other, float gain);
    void Scale(float g);
    double Rms() const;
    float Peak() const;
    // Peak-normalises to `peak` (nothing for a silent track).
    void NormalisePeak(float peak);
    void NormaliseRms(float rms);
    // tanh saturation scaled back so full scale stays full scale.
    void Saturate(float drive);
    // Short ramps at both ends of a one-shot so it starts and stops without a click.
    void EdgeFades(double rate, double inSeconds = 0.0005, double outSeconds = 0.01);

private:
    std::vector<float> data_;
    bool loop_;
};

// Envelope helpers: time t in seconds from the event start.
inline double AttackDecay(double t, double attack, double decay);

// Adds a sine partial set (`partials` as {ratio, gain} pairs) with an attack/decay
// envelope starting at `start` seconds; the last 5 ms fade out so a cut note never clicks.
struct Partial {
    double ratio;
    double gain;
};
void AddTone(Track& t, double rate, double start, double duration, double hz, double amp, double attack,
             double decay, const std::vector<Partial>& partials = {{1.0, 1.0}});
// White noise shaped by an attack/decay envelope.
void AddNoise(Track& t, Rng& rng, double rate, double start, double duration, double amp, double attack,
              double decay);
// Sine whose frequency glides exponentially from hz0 to hz1 over the duration.
// White noise through a band-pass whose centre glides exponentially from hz0 to hz1;
// `shape` is the envelope over the event's 0..1 progress.
void AddSweptNoise(Track& t, Rng& rng, double rate, double start, double duration, double hz0, double hz1,
                   double q, double amp, double (*shape)(double));
// The nearest frequency that fits a whole number of cycles into `seconds` (at least one).
double SnapHz(double hz, double seconds);
void AddGlide(Track& t, double rate, double start, double duration, double hz0, double hz1, double amp,
              double attack, double decay);

inline double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    double a = attack > 0 ? (t < attack ? t / attack : 1.0) : 1.0;
    return a * (decay > 0 ? std::exp(-t / decay) : 1.0);
}

} // namespace soundgen
