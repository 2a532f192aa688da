// Engine layers. An engine is a train of combustion pulses at the firing frequency
// (rpm / 60 x cylinders / 2), each cylinder a little different in strength and timing,
// shaped by the exhaust body and two formants and mildly saturated. The loop holds a
// whole number of engine cycles (two crank turns, every cylinder fires once), so the
// pulse pattern, and everything filtered from it circularly, runs on across the seam.
#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

struct LayerStyle {
    double load;      // 0..1: pulse strength and brightness
    double noise;     // combustion noise per pulse
    double drive;     // saturation
    double rms;       // loudness the layer is normalised to
    bool crackle;     // off-throttle pops
};

LayerStyle StyleOf(const std::string& layer) {
    bool on = layer.size() > 3 && layer.compare(layer.size() - 3, 3, "_on") == 0;
    bool off = layer.size() > 4 && layer.compare(layer.size() - 4, 4, "_off") == 0;
    if (on || layer == "maxrpm") return {1.0, 0.08, 1.6, 0.22, false};
    if (off) return {0.35, 0.03, 1.1, 0.13, true};
    if (layer == "idle") return {0.5, 0.04, 1.3, 0.18, false};
    return {0.4, 0.03, 1.1, 0.14, false};  // reverse: the engine under the gear whine
}

// Places one exhaust pulse at a fractional position: a quick rise over `rise` samples,
// then an exponential fall with time constant `fall` samples. The sharp front is what
// gives the pulse train its harmonics.
void AddPulse(Track& t, double pos, double rise, double fall, double amp) {
    long long first = static_cast<long long>(std::ceil(pos));
    long long n = static_cast<long long>(rise + 6 * fall) + 1;
    for (long long i = first; i < first + n; ++i) {
        double x = static_cast<double>(i) - pos;
        double v = x < rise ? 0.5 - 0.5 * std::cos(kPi * x / rise) : std::exp(-(x - rise) / fall);
        t.Add(i, static_cast<float>(amp * v));
    }
}

// The engine itself at `rpm` over `frames` samples holding `cycles` engine cycles.
Track EngineBody(const EngineProfile& p, const LayerStyle& st, double rpm, double rate, size_t frames, long long cycles,
                 Rng& rng, Rng& character) {
    // The cylinders' character belongs to the engine, not the layer: every layer of a
    // profile draws it from the same stream.
    std::vector<double> gain(p.cylinders), skew(p.cylinders);
    for (int c = 0; c < p.cylinders; ++c) {
        gain[c] = 1.0 - p.unevenness * character.Uniform();
        skew[c] = p.unevenness * 0.12 * character.Bipolar();
    }
    double cycleLen = static_cast<double>(frames) / static_cast<double>(cycles);  // samples
    double spacing = cycleLen / p.cylinders;
    double rise = 0.0004 * rate, fall = std::min(0.0015 * rate, 0.2 * spacing);
    double rpmNorm = std::clamp(rpm / 7000.0, 0.0, 1.0);

    Track excite(frames, true), grit(frames, true);
    for (long long m = 0; m < cycles; ++m)
        for (int c = 0; c < p.cylinders; ++c) {
            double pos = (static_cast<double>(m) + (c + skew[c]) / p.cylinders) * cycleLen + 0.01 * spacing * rng.Gauss();
            double amp = gain[c] * (1.0 + 0.08 * rng.Gauss()) * (0.5 + 0.5 * st.load);
            AddPulse(excite, pos, rise, fall, amp);
            long long at = static_cast<long long>(pos);
            for (long long i = 0; i < static_cast<long long>(0.02 * rate); ++i)
                grit.Add(at + i, static_cast<float>(rng.Bipolar() * amp * std::exp(-i / (0.004 * rate))));
        }
    // Remove the pulse train's constant part before the resonators see it.
    double mean = 0;
    for (float v : excite.data()) mean += v;
    mean /= static_cast<double>(frames);
    for (float& v : excite.data()) v -= static_cast<float>(mean);

    Track body = excite, f1 = excite, f2 = excite, thump = excite;
    body.Filter(Biquad::BandPass(p.bodyHz * (1.0 + 0.25 * rpmNorm), 1.5, rate));
    f1.Filter(Biquad::BandPass(p.formant1Hz, 3.0, rate));
    f2.Filter(Biquad::BandPass(p.formant2Hz, 4.0, rate));
    thump.Filter(Biquad::LowPass(300, 0.7, rate));
    grit.Filter(Biquad::BandPass(2800, 0.9, rate));

    Track out(frames, true);
    out.Mix(thump, 1.0f);
    out.Mix(body, 1.6f);
    out.Mix(f1, static_cast<float>(0.3 + 0.5 * st.load));
    out.Mix(f2, static_cast<float>(0.08 + 0.35 * st.load));
    out.Mix(grit, static_cast<float>(st.noise));
    out.NormalisePeak(1.0f);
    out.Saturate(static_cast<float>(st.drive));
    if (st.load < 0.5) out.Filter(Biquad::LowPass(1800, 0.7, rate));
    else out.Filter(Biquad::Peak(2500, 1.0, 3.0, rate));
    return out;
}

} // namespace

Rendered RenderEngine(const ClipSpec& spec, const EngineProfile& p, const ClipTable& table) {
    const double rate = table.sampleRate;
    Rng rng(table.seed ^ Rng::Hash(spec.name));
    Rng character(table.seed ^ Rng::Hash("engine:" + p.name));
    LayerStyle st = StyleOf(spec.layer);

    const double cycleHz = spec.refRpm / 120.0;  // one engine cycle is two crank turns
    long long cycles = std::max(1LL, std::llround(spec.length * cycleHz));
    size_t frames = static_cast<size_t>(std::llround(static_cast<double>(cycles) * rate / cycleHz));
    double seconds = static_cast<double>(frames) / rate;

    Track out = EngineBody(p, st, spec.refRpm, rate, frames, cycles, rng, character);

    if (st.crackle) {
        Track pops(frames, true);
        int count = 3 + static_cast<int>(rng.Uniform() * 4);
        for (int k = 0; k < count; ++k)
            AddNoise(pops, rng, rate, rng.Range(0, seconds), 0.02, rng.Range(0.5, 1.0), 0.0, rng.Range(0.002, 0.005));
        pops.Filter(Biquad::HighPass(1500, 0.7, rate));
        out.Mix(pops, 0.5f);
    }
    if (spec.layer == "maxrpm") {
        // The limiter cuts the fuel about twelve times a second.
        double chopHz = SnapHz(12.0, seconds);
        for (size_t i = 0; i < frames; ++i) {
            double g = 0.5 + 0.5 * std::tanh(4.0 * std::cos(2 * kPi * chopHz * static_cast<double>(i) / rate));
            out[i] *= static_cast<float>(0.2 + 0.8 * g);
        }
    }
    if (spec.layer == "reverse") {
        double whine = SnapHz(700.0, seconds), wobble = SnapHz(3.0, seconds);
        Track gear(frames, true);
        for (size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / rate;
            double a = 1.0 + 0.1 * std::sin(2 * kPi * wobble * t);
            gear[i] = static_cast<float>(a * (std::sin(2 * kPi * whine * t) + 0.35 * std::sin(4 * kPi * whine * t)));
        }
        out.NormaliseRms(0.35f);
        out.Mix(gear, 0.5f);
    }
    if (spec.interior) {
        // Heard through the cabin: the body damps the highs and the cabin lifts the bass.
        out.Filter(Biquad::LowPass(1200, 0.7, rate));
        out.Filter(Biquad::LowPass(1200, 0.7, rate));
        out.Filter(Biquad::LowShelf(150, 4.0, rate));
    }
    out.NormaliseRms(static_cast<float>(st.rms));
    if (out.Peak() > 0.95f) {
        out.Saturate(1.2f);
        if (out.Peak() > 0.95f) out.NormalisePeak(0.95f);
    }

    Rendered r;
    r.sampleRate = table.sampleRate;
    r.channels.push_back(std::move(out));
    return r;
}

} // namespace soundgen
