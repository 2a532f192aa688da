/*
 * Turns seeded random numbers, sines and second-order filters into samples that add up in a Track.
 * The Add* generators convert start and duration from seconds to sample indices, shape each sample
 * with an envelope and pass it to Track::Add, which either wraps or drops an index outside the
 * buffer. Noise generators advance the caller's Rng, so the order of calls sharing one Rng decides
 * the samples. Level methods such as NormalisePeak rescale what the track holds at that moment, so
 * later additions can exceed the level they set.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is 1 - 2^-53 and 1.0 cannot occur.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// Takes two draws per call. The floor of 1e-300 matters because Uniform can return exactly 0,
// whose logarithm is infinite.
double Rng::Gauss() {
    // Box-Muller; the second value is dropped to keep the stream simple to reason about.
    double u1 = std::max(Uniform(), 1e-300), u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

uint64_t Rng::Hash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

namespace {
// The clamp keeps the angle strictly between 0 and pi, so its sine stays positive and the filters
// stable for positive q. At 44100 Hz the ceiling is 21609 Hz.
double Omega(double hz, double rate) { return 2.0 * kPi * std::clamp(hz, 1.0, rate * 0.49) / rate; }
} // namespace

Biquad Biquad::LowPass(double hz, double q, double rate) {
    double w = Omega(hz, rate), cw = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + al, -2 * cw, 1 - al);
}

Biquad Biquad::HighPass(double hz, double q, double rate) {
    double w = Omega(hz, rate), cw = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + al, -2 * cw, 1 - al);
}

Biquad Biquad::BandPass(double hz, double q, double rate) {
    double w = Omega(hz, rate), cw = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad(al, 0, -al, 1 + al, -2 * cw, 1 - al);
}

Biquad Biquad::Peak(double hz, double q, double gainDb, double rate) {
    // The numerator carries al * a and the denominator al / a, so the centre gain is a squared;
    // hence 40 rather than 20. For +6 dB, a is about 1.41 and the centre gain about 2.
    double a = std::pow(10.0, gainDb / 40.0), w = Omega(hz, rate), cw = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad(1 + al * a, -2 * cw, 1 - al * a, 1 + al / a, -2 * cw, 1 - al / a);
}

Biquad Biquad::LowShelf(double hz, double gainDb, double rate) {
    double a = std::pow(10.0, gainDb / 40.0), w = Omega(hz, rate), cw = std::cos(w);
    double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(a) * al;
    return Biquad(a * ((a + 1) - (a - 1) * cw + sa), 2 * a * ((a - 1) - (a + 1) * cw),
                  a * ((a + 1) - (a - 1) * cw - sa), (a + 1) + (a - 1) * cw + sa, -2 * ((a - 1) + (a + 1) * cw),
                  (a + 1) + (a - 1) * cw - sa);
}

float Biquad::Process(float xf) {
    double x = xf;
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Filter(std::vector<float>& x, Biquad f, bool circular) {
    if (circular) {
        // A long loop needs only its tail to warm up; a short one runs whole passes
        // until the filter has seen at least a second of the circle.
        size_t warm = std::min<size_t>(x.size(), 44100);
        // Passes needed to cover 44100 samples, rounded up; the tail run below counts as the last
        // one. With 22050 samples it is 2: one whole pass, then a tail of 22050. The empty case
        // avoids dividing by zero.
        size_t passes = x.empty() ? 0 : (44100 + x.size() - 1) / x.size();
        for (size_t p = 0; p + 1 < passes; ++p)
            for (float v : x) f.Process(v);
        for (size_t i = x.size() - warm; i < x.size(); ++i) f.Process(x[i]);
    }
    for (float& v : x) v = f.Process(v);
}

void Track::Add(long long index, float v) {
    long long n = static_cast<long long>(data_.size());
    if (n == 0) return;
    if (loop_) {
        // The remainder keeps the sign of the index, so a negative one needs n added: with n =
        // 100, -1 becomes 99 and 250 becomes 50.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    data_[static_cast<size_t>(index)] += v;
}

void Track::Mix(const Track& other, float gain) {
    size_t n = std::min(size(), other.size());
    for (size_t i = 0; i < n; ++i) data_[i] += other.data_[i] * gain;
}

void Track::Scale(float g) {
    for (float& v : data_) v *= g;
}

double Track::Rms() const {
    if (data_.empty()) return 0;
    double s = 0;
    for (float v : data_) s += static_cast<double>(v) * v;
    return std::sqrt(s / static_cast<double>(data_.size()));
}

float Track::Peak() const {
    float p = 0;
    for (float v : data_) p = std::max(p, std::fabs(v));
    return p;
}

void Track::NormalisePeak(float peak) {
    float p = Peak();
    if (p > 0) Scale(peak / p);
}

void Track::NormaliseRms(float rms) {
    double r = Rms();
    if (r > 0) Scale(static_cast<float>(rms / r));
}

void Track::Saturate(float drive) {
    // Dividing by tanh(drive) maps 1 back to 1, so drive must not be 0. With drive 1.6, 0.5 rises
    // to about 0.72 and larger peaks stay below about 1.085.
    float norm = std::tanh(drive);
    for (float& v : data_) v = std::tanh(v * drive) / norm;
}

void Track::EdgeFades(double rate, double inSeconds, double outSeconds) {
    size_t n = size();
    size_t in = std::min(n, static_cast<size_t>(inSeconds * rate));
    size_t out = std::min(n, static_cast<size_t>(outSeconds * rate));
    for (size_t i = 0; i < in; ++i) data_[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) data_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

namespace {
// Gain that falls linearly to 0 on an event's last sample. The tail is 220 samples at 44100 Hz but
// at most a quarter of the event, so a 100-sample event fades over its last 25.
double ReleaseTail(long long i, long long n, double rate) {
    long long tail = std::min<long long>(n / 4, static_cast<long long>(0.005 * rate));
    long long left = n - 1 - i;
    return tail > 0 && left < tail ? static_cast<double>(left) / static_cast<double>(tail) : 1.0;
}
} // namespace

double SnapHz(double hz, double seconds) {
    // 3 Hz over 1.5 s is 4.5 cycles, rounded to 5, so 3.33 Hz comes back. seconds must be above 0.
    double cycles = std::max(1.0, std::round(hz * seconds));
    return cycles / seconds;
}

void AddSweptNoise(Track& t, Rng& rng, double rate, double start, double duration, double hz0, double hz1,
                   double q, double amp, double (*shape)(double)) {
    long long s0 = static_cast<long long>(std::llround(start * rate));
    long long n = static_cast<long long>(duration * rate);
    Biquad f = Biquad::BandPass(hz0, q, rate);
    for (long long i = 0; i < n; ++i) {
        double p = static_cast<double>(i) / static_cast<double>(n);
        // The centre moves every 32 samples to save recomputing coefficients, and Retune keeps the
        // filter's history across the step. Halfway from 700 to 3200 Hz it is at about 1497 Hz,
        // the geometric mean. Both ends must be positive.
        if (i % 32 == 0) f.Retune(Biquad::BandPass(hz0 * std::pow(hz1 / hz0, p), q, rate));
        float v = f.Process(static_cast<float>(rng.Bipolar()));
        t.Add(s0 + i, static_cast<float>(v * amp * shape(p) * ReleaseTail(i, n, rate)));
    }
}

void AddTone(Track& t, double rate, double start, double duration, double hz, double amp, double attack,
             double decay, const std::vector<Partial>& partials) {
    long long s0 = static_cast<long long>(std::llround(start * rate));
    long long n = static_cast<long long>(duration * rate);
    for (long long i = 0; i < n; ++i) {
        double tt = static_cast<double>(i) / rate;
        double env = AttackDecay(tt, attack, decay) * amp * ReleaseTail(i, n, rate);
        double v = 0;
        for (const Partial& p : partials) v += p.gain * std::sin(2.0 * kPi * hz * p.ratio * tt);
        t.Add(s0 + i, static_cast<float>(v * env));
    }
}

// Has no ReleaseTail, so the level at the end rests on decay against duration. A draw is made even
// for a sample that Track::Add drops, so the Rng advances equally wherever the event lies.
void AddNoise(Track& t, Rng& rng, double rate, double start, double duration, double amp, double attack,
              double decay) {
    long long s0 = static_cast<long long>(std::llround(start * rate));
    long long n = static_cast<long long>(duration * rate);
    for (long long i = 0; i < n; ++i) {
        double tt = static_cast<double>(i) / rate;
        t.Add(s0 + i, static_cast<float>(rng.Bipolar() * amp * AttackDecay(tt, attack, decay)));
    }
}

void AddGlide(Track& t, double rate, double start, double duration, double hz0, double hz1, double amp,
              double attack, double decay) {
    long long s0 = static_cast<long long>(std::llround(start * rate));
    long long n = static_cast<long long>(duration * rate);
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        double tt = static_cast<double>(i) / rate;
        double hz = hz0 * std::pow(hz1 / hz0, tt / duration);
        // Phase is summed step by step because the frequency changes; sin(2 pi hz t) with a moving
        // hz would sweep at the wrong rate.
        phase += 2.0 * kPi * hz / rate;
        t.Add(s0 + i, static_cast<float>(std::sin(phase) * amp * AttackDecay(tt, attack, decay)));
    }
}

} // namespace soundgen
