// The garage music: a four-chord loop (Am F C G) at 120 bpm, a bar per chord. Bass and
// drums run throughout, the pad swells in, an arpeggio with echo joins in the second
// half. Every voice is written on a looping track, so tails of the last bar ring into
// the first and the echo wraps round: the loop has no seam.
#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A note with attack, hold and release (seconds), written onto a (looping) track.
void AddNote(Track& t, double rate, double start, double hold, double hz, double amp, double attack, double release,
             const std::vector<Partial>& partials, double detune = 0) {
    long long s0 = std::llround(start * rate);
    long long n = static_cast<long long>((hold + release) * rate);
    for (long long i = 0; i < n; ++i) {
        double tt = static_cast<double>(i) / rate;
        double env = tt < attack ? tt / attack : (tt < hold ? 1.0 : std::max(0.0, 1.0 - (tt - hold) / release));
        double v = 0;
        for (const Partial& p : partials) v += p.gain * std::sin(2 * kPi * hz * (1 + detune) * p.ratio * tt);
        t.Add(s0 + i, static_cast<float>(v * env * amp));
    }
}

void Pan(Track& l, Track& r, const Track& src, float gain, float pan /* -1..1 */) {
    float a = static_cast<float>((pan + 1) * kPi / 4);
    l.Mix(src, gain * std::cos(a));
    r.Mix(src, gain * std::sin(a));
}

} // namespace

Rendered RenderMusic(const ClipSpec& spec, const ClipTable& table) {
    const double rate = table.sampleRate;
    Rng rng(table.seed ^ Rng::Hash(spec.name));
    const double beat = 0.5, bar = 4 * beat;
    const int bars = std::max(4, static_cast<int>(std::lround(spec.length / bar)) / 4 * 4);
    const size_t frames = static_cast<size_t>(std::llround(bars * bar * rate));

    // Chord roots and triads (MIDI notes): A minor, F major, C major, G major.
    const int roots[4] = {45, 41, 48, 43};
    const int triads[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};

    Track bass(frames, true), pad(frames, true), padR(frames, true), lead(frames, true);
    Track kick(frames, true), snare(frames, true), hats(frames, true);
    const std::vector<Partial> saw = {{1, 1.0}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}};
    const std::vector<Partial> soft = {{1, 1.0}, {2, 0.2}, {3, 0.1}};
    const std::vector<Partial> pluck = {{1, 1.0}, {3, 0.33}, {5, 0.2}, {7, 0.14}};
    const int bassPattern[8] = {0, 0, 12, 0, 0, 7, 12, 7};

    for (int b = 0; b < bars; ++b) {
        int c = b % 4;
        double t0 = b * bar;
        for (int k = 0; k < 8; ++k)
            AddNote(bass, rate, t0 + k * beat / 2, 0.2, Midi(roots[c] + bassPattern[k]), 0.5, 0.005, 0.05, saw);
        for (int k = 0; k < 3; ++k) {
            AddNote(pad, rate, t0, bar, Midi(triads[c][k]), 0.2, 0.4, 0.5, soft, -0.003);
            AddNote(padR, rate, t0, bar, Midi(triads[c][k]), 0.2, 0.4, 0.5, soft, 0.003);
        }
        for (int k = 0; k < 4; ++k) {
            double at = t0 + k * beat;
            if (k % 2 == 0) AddGlide(kick, rate, at, 0.25, 150, 48, 1.0, 0.001, 0.09);
            else {
                AddNoise(snare, rng, rate, at, 0.2, 0.7, 0.001, 0.06);
                AddTone(snare, rate, at, 0.1, 190, 0.4, 0.001, 0.04);
            }
        }
        for (int k = 0; k < 8; ++k) {
            bool open = (k == 7 && b % 2 == 1);
            AddNoise(hats, rng, rate, t0 + k * beat / 2, open ? 0.25 : 0.05, k % 2 ? 0.35 : 0.5, 0.0005,
                     open ? 0.08 : 0.015);
        }
        if (b >= bars / 2) {
            // Sixteenth-note arpeggio over the chord, an octave up, rising then falling.
            const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int k = 0; k < 16; ++k) {
                int idx = order[k % 8];
                int note = idx == 3 ? triads[c][0] + 12 : triads[c][idx];
                AddTone(lead, rate, t0 + k * beat / 4, beat / 4, Midi(note + 12), 0.25, 0.002, 0.08, pluck);
            }
        }
    }
    bass.Filter(Biquad::LowPass(700, 0.9, rate));
    pad.Filter(Biquad::LowPass(2000, 0.7, rate));
    padR.Filter(Biquad::LowPass(2000, 0.7, rate));
    snare.Filter(Biquad::BandPass(1800, 0.8, rate));
    hats.Filter(Biquad::HighPass(7000, 0.7, rate));
    lead.Filter(Biquad::LowPass(4500, 0.7, rate));
    // A dotted-eighth echo, wrapping round the loop.
    Track echo(frames, true);
    long long delay = std::llround(0.375 * rate);
    for (int tap = 1; tap <= 3; ++tap)
        for (size_t i = 0; i < frames; ++i)
            echo.Add(static_cast<long long>(i) + tap * delay, lead[i] * static_cast<float>(std::pow(0.35, tap)));

    Track left(frames, true), right(frames, true);
    Pan(left, right, bass, 1.0f, 0.0f);
    Pan(left, right, kick, 1.0f, 0.0f);
    Pan(left, right, snare, 0.5f, 0.05f);
    Pan(left, right, hats, 0.35f, 0.3f);
    left.Mix(pad, 0.8f);
    right.Mix(padR, 0.8f);
    Pan(left, right, lead, 0.7f, 0.25f);
    Pan(left, right, echo, 0.7f, -0.35f);

    float peak = std::max(left.Peak(), right.Peak());
    if (peak > 0) {
        left.Scale(1.0f / peak);
        right.Scale(1.0f / peak);
    }
    left.Saturate(1.3f);
    right.Saturate(1.3f);
    left.Scale(0.8f);
    right.Scale(0.8f);

    Rendered r;
    r.sampleRate = table.sampleRate;
    r.channels.push_back(std::move(left));
    r.channels.push_back(std::move(right));
    if (spec.channels == 1) {
        r.channels[0].Mix(r.channels[1], 1.0f);
        r.channels[0].Scale(0.5f);
        r.channels.pop_back();
    }
    return r;
}

} // namespace soundgen
