// Recipes of the one-shot effects, the UI sounds and the car's non-engine loops.
// Times are in seconds from the clip start, levels are linear; each recipe ends with a
// normalisation so the clips sit at comparable loudness before the game's own volumes.
#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace soundgen {
namespace {

// Bundles what a recipe writes to and draws from. The references tie it to the caller's Track and
// Rng; len is the track's real length, which the loop recipes need to fit whole cycles.
struct Ctx {
    Track& t;
    Rng& rng;
    double rate;
    double len;  // s
};

// Entries are {ratio, gain}. The ratios 2.76 and 5.4 are not whole numbers, which gives the
// metallic ring.
const std::vector<Partial> kBell = {{1.0, 1.0}, {2.0, 0.25}, {2.76, 0.18}, {5.4, 0.05}};
const std::vector<Partial> kSquareish = {{1.0, 1.0}, {3.0, 0.3}, {5.0, 0.15}, {7.0, 0.07}};
// Odd harmonics at about 1/9 and 1/25, the 1/n^2 fall of a triangle wave, so softer than
// kSquareish.
const std::vector<Partial> kSoftSquare = {{1.0, 1.0}, {3.0, 0.11}, {5.0, 0.04}};
const std::vector<Partial> kWarm = {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.12}};

double Hump(double p) { return std::sin(kPi * p); }
double PassShape(double p) {  // swells up to the car passing at 40 %, then falls away
    return p < 0.4 ? std::pow(p / 0.4, 2.0) : std::pow(1.0 - (p - 0.4) / 0.6, 1.5);
}

// Saw-like partials whose upper harmonics open more slowly, as a brass attack does.
void AddBrass(Ctx& c, double start, double dur, double hz, double amp) {
    long long s0 = std::llround(start * c.rate), n = static_cast<long long>(dur * c.rate);
    for (long long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.rate;
        double rel = std::min(1.0, (dur - t) / 0.04);
        double v = 0;
        for (int h = 1; h <= 10 && hz * h < c.rate * 0.45; ++h) {
            // The time constant grows from 20 ms for the fundamental to 128 ms for the tenth
            // harmonic, so the note starts dull and then brightens.
            double open = 1.0 - std::exp(-t / (0.008 + 0.012 * h));
            v += std::sin(2 * kPi * hz * h * t) / h * open;
        }
        c.t.Add(s0 + i, static_cast<float>(v * amp * rel * (1.0 + 0.15 * std::exp(-t / 0.05))));
    }
}

// A burst of noise whose low-pass closes from hz0 to hz1: the body of a crash.
void AddClosingNoise(Ctx& c, double start, double dur, double hz0, double hz1, double amp, double decay) {
    long long s0 = std::llround(start * c.rate), n = static_cast<long long>(dur * c.rate);
    Biquad f = Biquad::LowPass(hz0, 0.8, c.rate);
    for (long long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.rate;
        if (i % 32 == 0) f.Retune(Biquad::LowPass(hz0 * std::pow(hz1 / hz0, t / dur), 0.8, c.rate));
        float v = f.Process(static_cast<float>(c.rng.Bipolar()));
        c.t.Add(s0 + i, static_cast<float>(v * amp * AttackDecay(t, 0.002, decay)));
    }
}

// Lasts six time constants, by which the envelope is down to exp(-6), about 0.25 %. That matters
// for the noise, which AddNoise does not fade out at its end.
void AddClick(Ctx& c, double start, double hz, double amp, double decay) {
    AddNoise(c.t, c.rng, c.rate, start, decay * 6, amp * 0.6, 0.0, decay);
    AddTone(c.t, c.rate, start, decay * 6, hz, amp, 0.0, decay);
}

// Debris: short clicks scattered after an impact, growing sparse and quiet.
void AddDebris(Ctx& c, double from, double to, int count, double amp) {
    for (int k = 0; k < count; ++k) {
        // The power pushes times towards `from`: a draw of 0.5 lands at 0.33 of the span, where
        // fall is 0.67 and the level factor about 0.77 before the random part.
        double at = from + (to - from) * std::pow(c.rng.Uniform(), 1.6);
        double fall = 1.0 - (at - from) / (to - from);
        AddClick(c, at, c.rng.Range(1500, 4500), amp * (0.3 + 0.7 * fall) * c.rng.Range(0.5, 1.0), 0.002);
    }
}

// scale shortens the decays and the thump and thins the debris, but leaves the clip length alone:
// 0.6 gives 16 clicks in place of 28. Saturation comes last so that it squeezes the summed layers
// together, and the caller then normalises the peak.
void Crash(Ctx& c, double scale) {
    AddClosingNoise(c, 0.0, c.len, 9000, 300, 1.0, 0.22 * scale);
    AddGlide(c.t, c.rate, 0.0, 0.35 * scale, 120, 38, 0.9, 0.002, 0.12 * scale);
    const double metal[] = {523, 1187, 1911, 2797, 3617};
    for (double hz : metal)
        AddTone(c.t, c.rate, 0.0, c.len, hz * c.rng.Range(0.97, 1.03), 0.12, 0.001, c.rng.Range(0.15, 0.4) * scale);
    AddDebris(c, 0.08, c.len * 0.85, static_cast<int>(28 * scale), 0.5);
    c.t.Saturate(1.6f);
}

void PeriodicAm(Ctx& c, std::vector<std::pair<double, double>> hzDepth) {
    // Modulators snapped to whole cycles of the loop keep the seam unbroken.
    std::vector<double> phase;
    for (size_t k = 0; k < hzDepth.size(); ++k) phase.push_back(c.rng.Range(0, 2 * kPi));
    for (size_t i = 0; i < c.t.size(); ++i) {
        double t = static_cast<double>(i) / c.rate, g = 1.0;
        for (size_t k = 0; k < hzDepth.size(); ++k)
            g += hzDepth[k].second * std::sin(2 * kPi * SnapHz(hzDepth[k].first, c.len) * t + phase[k]);
        // Depths add up, so g could go below 0 if they totalled more than 1; the clamp prevents
        // flipped polarity. drag_hard's depths total 0.65, which keeps g between 0.35 and 1.65.
        c.t[i] *= static_cast<float>(std::max(0.0, g));
    }
}

// The new track copies the loop flag, so the filters run round the circle when the target is a
// loop. They apply in series; an empty list returns plain white noise.
Track FilteredNoise(Ctx& c, std::initializer_list<Biquad> filters) {
    Track n(c.t.size(), c.t.loop());
    for (size_t i = 0; i < n.size(); ++i) n[i] = static_cast<float>(c.rng.Bipolar());
    for (const Biquad& f : filters) n.Filter(f);
    return n;
}

using Recipe = std::function<void(Ctx&)>;

// Built on the first call and kept. Steps in a recipe run in order on one track, so a filter
// affects just what was added before it, and a separate Track is used where one layer needs its
// own filter.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"win",
         [](Ctx& c) {
             const double arp[] = {523.25, 659.25, 783.99, 1046.5};
             for (int k = 0; k < 4; ++k) AddTone(c.t, c.rate, 0.12 * k, 0.5, arp[k], 0.5, 0.005, 0.3, kWarm);
             // The chord enters at 0.5 s while the arpeggio still rings: its last note starts at
             // 0.36 s and lasts 0.5 s.
             for (double hz : arp) AddTone(c.t, c.rate, 0.5, c.len - 0.5, hz, 0.3, 0.03, 0.7, kWarm);
             c.t.NormalisePeak(0.8f);
         }},
        {"lose",
         [](Ctx& c) {
             const double line[] = {392.0, 311.13, 261.63};
             for (int k = 0; k < 3; ++k) AddTone(c.t, c.rate, 0.3 * k, 0.32, line[k], 0.5, 0.01, 0.25, kSoftSquare);
             AddGlide(c.t, c.rate, 0.9, c.len - 0.9, 246.9, 196.0, 0.5, 0.01, 0.3);
             c.t.NormalisePeak(0.75f);
         }},
        {"crash",
         [](Ctx& c) {
             Crash(c, 1.0);
             c.t.NormalisePeak(0.9f);
         }},
        {"impact_hard",
         [](Ctx& c) {
             Crash(c, 0.6);
             c.t.NormalisePeak(0.9f);
         }},
        {"impact_soft",
         [](Ctx& c) {
             AddGlide(c.t, c.rate, 0.0, c.len, 120, 50, 1.0, 0.002, 0.08);
             AddClosingNoise(c, 0.0, c.len, 1200, 200, 0.5, 0.05);
             c.t.NormalisePeak(0.85f);
         }},
        {"buy",
         [](Ctx& c) {
             AddTone(c.t, c.rate, 0.0, c.len, 1318.5, 0.5, 0.002, 0.2, kBell);
             AddTone(c.t, c.rate, 0.1, c.len - 0.1, 1975.5, 0.5, 0.002, 0.25, kBell);
             for (int k = 0; k < 8; ++k)
                 AddTone(c.t, c.rate, c.rng.Range(0.08, 0.4), 0.1, c.rng.Range(3000, 6000), 0.08, 0.001, 0.03);
             c.t.NormalisePeak(0.75f);
         }},
        {"countdown",
         [](Ctx& c) {
             // After 0.16 s a beep has decayed to just 0.73 of its level, so AddTone's release
             // fade is what softens the stop. The higher tone ends at 4.55 s, so a shorter
             // one-shot cuts it.
             for (double at : {1.0, 2.0, 3.0}) AddTone(c.t, c.rate, at, 0.16, 880, 0.5, 0.004, 0.5, kSquareish);
             AddTone(c.t, c.rate, 4.0, 0.55, 1760, 0.5, 0.004, 1.0, kSquareish);
             c.t.Filter(Biquad::LowPass(6000, 0.7, c.rate));
             c.t.NormalisePeak(0.7f);
         }},
        {"pass_low",
         [](Ctx& c) {
             AddSweptNoise(c.t, c.rng, c.rate, 0.0, c.len, 1800, 380, 1.2, 1.0, PassShape);
             // Decay 0 holds the level to the last sample and AddGlide has no release, so on a
             // one-shot the closing fade in RenderEffect ends it.
             AddGlide(c.t, c.rate, 0.0, c.len, 190, 120, 0.15, 0.25, 0.0);
             c.t.NormalisePeak(0.8f);
         }},
        {"pass_high",
         [](Ctx& c) {
             AddSweptNoise(c.t, c.rng, c.rate, 0.0, c.len, 3600, 1200, 1.5, 1.0, PassShape);
             c.t.NormalisePeak(0.8f);
         }},
        {"hit_bot",
         [](Ctx& c) {
             AddGlide(c.t, c.rate, 0.0, 0.3, 110, 45, 1.0, 0.002, 0.12);
             Track crunch(c.t.size(), false);
             // A second context aims AddDebris at the crunch track while sharing the Rng, so the
             // band-pass below leaves the low glide untouched.
             Ctx cc{crunch, c.rng, c.rate, c.len};
             AddNoise(crunch, c.rng, c.rate, 0.0, c.len, 0.6, 0.001, 0.07);
             AddDebris(cc, 0.01, 0.3, 10, 0.4);
             crunch.Filter(Biquad::BandPass(2200, 0.7, c.rate));
             c.t.Mix(crunch, 1.0f);
             c.t.Saturate(1.4f);
             c.t.NormalisePeak(0.9f);
         }},
        {"warning",
         [](Ctx& c) {
             for (int k = 0; k < 3; ++k) {
                 // Decay 0 keeps both tones level. They follow back to back, and the release fade
                 // softens each switch.
                 AddTone(c.t, c.rate, 0.4 * k, 0.2, 960, 0.5, 0.005, 0.0, kSquareish);
                 AddTone(c.t, c.rate, 0.4 * k + 0.2, 0.2, 720, 0.5, 0.005, 0.0, kSquareish);
             }
             c.t.Filter(Biquad::LowPass(5000, 0.7, c.rate));
             c.t.NormalisePeak(0.45f);
         }},
        {"fanfare",
         [](Ctx& c) {
             const double notes[] = {392.0, 523.25, 659.25};
             // Notes last 0.16 s but start 0.15 s apart, so each overlaps the next by 10 ms,
             // inside its own 40 ms fade.
             for (int k = 0; k < 3; ++k) AddBrass(c, 0.15 * k, 0.16, notes[k], 0.4);
             AddBrass(c, 0.45, c.len - 0.45, 783.99, 0.4);
             AddBrass(c, 0.45, c.len - 0.45, 523.25, 0.3);
             c.t.Filter(Biquad::LowPass(3500, 0.7, c.rate));
             c.t.NormalisePeak(0.8f);
         }},
        {"congrats",
         [](Ctx& c) {
             const double chord[] = {523.25, 659.25, 783.99, 1046.5};
             for (int k = 0; k < 4; ++k) AddBrass(c, 0.1 * k, 0.12, chord[k], 0.35);
             for (double hz : chord) AddBrass(c, 0.45, 1.4, hz, 0.22);
             // Placed before the claps are mixed in, so it dulls the brass alone.
             c.t.Filter(Biquad::LowPass(4000, 0.7, c.rate));
             Track claps(c.t.size(), false);
             for (int k = 0; k < 160; ++k) {
                 double at = c.rng.Range(0.3, c.len - 0.05);
                 double density = std::sin(kPi * (at - 0.3) / (c.len - 0.3));
                 // Accepts a candidate with a probability that rises and falls as half a sine, so
                 // the clapping swells and dies away. On average roughly 2/pi of the 160 survive,
                 // near 100.
                 if (c.rng.Uniform() < density)
                     AddNoise(claps, c.rng, c.rate, at, 0.04, c.rng.Range(0.3, 0.6), 0.0005, 0.008);
             }
             claps.Filter(Biquad::BandPass(1400, 0.8, c.rate));
             c.t.Mix(claps, 0.9f);
             c.t.NormalisePeak(0.8f);
         }},
        {"coin_count",
         [](Ctx& c) {
             // Each ping is 1 % higher than the one before; the fourteenth is near 2276 Hz. The
             // run takes 0.98 s.
             for (int k = 0; k < 14; ++k)
                 AddTone(c.t, c.rate, 0.07 * k, 0.07, 2000 * std::pow(1.01, k), 0.5, 0.001, 0.025,
                         {{1.0, 1.0}, {1.5, 0.5}});
             c.t.NormalisePeak(0.6f);
         }},
        {"bell",
         [](Ctx& c) {
             // The decay follows the clip length, so at any length about 6 % of the level is left
             // at the end for the edge fade to remove.
             AddTone(c.t, c.rate, 0.0, c.len, 1046.5, 0.6, 0.004, c.len * 0.35, kBell);
             c.t.NormalisePeak(0.6f);
         }},
        {"click",
         [](Ctx& c) {
             AddClick(c, 0.0, 2500, 0.8, 0.004);
             c.t.Filter(Biquad::HighPass(1500, 0.7, c.rate));
             c.t.NormalisePeak(0.6f);
         }},
        {"coin",
         [](Ctx& c) {
             AddTone(c.t, c.rate, 0.0, 0.07, 987.77, 0.5, 0.001, 0.0, {{1.0, 1.0}, {2.0, 0.2}});
             // Starts 5 ms before the first tone ends, inside its release fade, so the pitch jump
             // has no gap.
             AddTone(c.t, c.rate, 0.065, c.len - 0.065, 1318.5, 0.5, 0.001, 0.09, {{1.0, 1.0}, {2.0, 0.2}});
             c.t.NormalisePeak(0.7f);
         }},
        {"diamond",
         [](Ctx& c) {
             const double arp[] = {2093.0, 2637.0, 3136.0, 4186.0};
             // Durations shrink as the start moves later, so that all four notes run to the clip
             // end.
             for (int k = 0; k < 4; ++k) AddTone(c.t, c.rate, 0.05 * k, c.len - 0.05 * k, arp[k], 0.4, 0.001, 0.15, kBell);
             Track shimmer(c.t.size(), false);
             AddNoise(shimmer, c.rng, c.rate, 0.0, c.len, 0.15, 0.05, 0.15);
             shimmer.Filter(Biquad::HighPass(6000, 0.7, c.rate));
             c.t.Mix(shimmer, 1.0f);
             c.t.NormalisePeak(0.65f);
         }},
        {"whoosh",
         [](Ctx& c) {
             AddSweptNoise(c.t, c.rng, c.rate, 0.0, c.len, 700, 3200, 1.2, 1.0, Hump);
             c.t.NormalisePeak(0.7f);
         }},
        {"ratchet",
         [](Ctx& c) {
             // The wheel slows down: the gap between clicks grows from 40 ms to 350 ms.
             for (double at = 0.0, gap = 0.04; at < c.len - 0.02; at += gap, gap = std::min(0.35, gap * 1.045))
                 AddClick(c, at, 1800, 0.6, 0.003);
             c.t.NormalisePeak(0.6f);
         }},
        {"jet_drop",
         [](Ctx& c) {
             // Rises over the first 15 %, holds, then falls over the last 10 %, so p = 0.95 gives
             // 0.5. It must capture nothing, since AddSweptNoise takes a plain function pointer.
             auto shape = [](double p) { return std::min(1.0, p / 0.15) * (p < 0.9 ? 1.0 : (1.0 - p) / 0.1); };
             AddSweptNoise(c.t, c.rng, c.rate, 0.0, c.len * 0.93, 3000, 300, 1.5, 1.0, shape);
             AddGlide(c.t, c.rate, 0.0, c.len * 0.93, 1400, 350, 0.12, 0.3, 0.0);
             AddGlide(c.t, c.rate, c.len * 0.92, c.len * 0.08, 90, 45, 0.9, 0.002, 0.05);
             c.t.NormalisePeak(0.8f);
         }},
        {"buzz",
         [](Ctx& c) {
             AddTone(c.t, c.rate, 0.0, c.len, 60, 0.5, 0.01, 0.2, kSquareish);
             c.t.NormalisePeak(0.45f);
         }},
        {"error_buzz",
         [](Ctx& c) {
             for (double at : {0.0, 0.18}) AddTone(c.t, c.rate, at, 0.13, 150, 0.5, 0.004, 0.0, kSquareish);
             c.t.Filter(Biquad::LowPass(2500, 0.7, c.rate));
             c.t.NormalisePeak(0.4f);
         }},
        {"tick_loop",
         [](Ctx& c) {
             AddClick(c, 0.0, 2200, 0.8, 0.004);
             // Half a loop after the first click, so the beat stays even across the seam.
             AddClick(c, c.len / 2, 1400, 0.6, 0.005);
             c.t.NormalisePeak(0.6f);
         }},
        {"skid",
         [](Ctx& c) {
             Track hiss = FilteredNoise(c, {Biquad::BandPass(2200, 1.2, c.rate), Biquad::HighPass(1400, 0.7, c.rate)});
             // The squeal wanders in pitch. Its modulators run whole cycles per loop, so their
             // drift sums to nothing and the carrier ends the loop in phase.
             double f0 = SnapHz(900, c.len), fm1 = SnapHz(3, c.len), fm2 = SnapHz(7, c.len), phase = 0;
             for (size_t i = 0; i < c.t.size(); ++i) {
                 double t = static_cast<double>(i) / c.rate;
                 // Together the modulators shift the pitch by at most 4.5 %, so a 900 Hz carrier
                 // stays between about 860 and 940 Hz.
                 double hz = f0 * (1 + 0.03 * std::sin(2 * kPi * fm1 * t) + 0.015 * std::sin(2 * kPi * fm2 * t + 1.0));
                 phase += 2 * kPi * hz / c.rate;
                 // Assigns rather than adds, so it has to run before the hiss is mixed in.
                 c.t[i] = static_cast<float>(0.35 * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
             }
             c.t.Mix(hiss, 0.9f);
             PeriodicAm(c, {{5, 0.2}, {13, 0.1}});
             c.t.NormalisePeak(0.7f);
         }},
        {"wind",
         [](Ctx& c) {
             Track body = FilteredNoise(c, {Biquad::LowPass(500, 0.7, c.rate), Biquad::LowPass(900, 0.7, c.rate)});
             Track whistle = FilteredNoise(c, {Biquad::BandPass(420, 6, c.rate)});
             c.t.Mix(body, 1.0f);
             c.t.Mix(whistle, 0.6f);
             PeriodicAm(c, {{0.5, 0.35}, {1.5, 0.15}});
             c.t.NormalisePeak(0.7f);
         }},
        {"drag_hard",
         [](Ctx& c) {
             Track src = FilteredNoise(c, {});
             for (double hz : {2100.0, 2870.0, 3650.0, 4480.0}) {
                 // Each band starts from a fresh copy because filtering works in place; chaining
                 // the four narrow bands would leave almost nothing.
                 Track r = src;
                 r.Filter(Biquad::BandPass(hz, 15, c.rate));
                 c.t.Mix(r, 1.0f);
             }
             c.t.Mix(src, 0.05f);
             PeriodicAm(c, {{9, 0.3}, {17, 0.2}, {23, 0.15}});
             c.t.NormalisePeak(0.7f);
         }},
        {"drag_soft",
         [](Ctx& c) {
             Track r = FilteredNoise(c, {Biquad::BandPass(220, 0.8, c.rate), Biquad::LowPass(400, 0.7, c.rate)});
             c.t.Mix(r, 1.0f);
             PeriodicAm(c, {{6, 0.25}, {11, 0.15}});
             c.t.NormalisePeak(0.7f);
         }},
        {"scratch",
         [](Ctx& c) {
             AddNoise(c.t, c.rng, c.rate, 0.0, c.len, 0.8, 0.02, 0.12);
             c.t.Filter(Biquad::BandPass(3000, 4, c.rate));
             // Added after the band-pass, so the gliding tone is not filtered.
             AddGlide(c.t, c.rate, 0.0, c.len, 2600, 1900, 0.25, 0.02, 0.1);
             c.t.NormalisePeak(0.75f);
         }},
        {"bump",
         [](Ctx& c) {
             AddGlide(c.t, c.rate, 0.0, c.len, 90, 60, 1.0, 0.002, 0.04);
             Track knock(c.t.size(), false);
             AddNoise(knock, c.rng, c.rate, 0.0, 0.03, 0.4, 0.0, 0.006);
             knock.Filter(Biquad::LowPass(800, 0.7, c.rate));
             c.t.Mix(knock, 1.0f);
             c.t.NormalisePeak(0.85f);
         }},
        {"nitro",
         [](Ctx& c) {
             Track hiss = FilteredNoise(c, {Biquad::HighPass(3000, 0.7, c.rate)});
             Track roar = FilteredNoise(c, {Biquad::LowPass(150, 0.9, c.rate), Biquad::LowShelf(80, 6, c.rate)});
             c.t.Mix(hiss, 0.5f);
             // The 150 Hz low-pass keeps a small part of the noise's energy, so the roar needs
             // more gain than the hiss to be heard.
             c.t.Mix(roar, 2.0f);
             PeriodicAm(c, {{8, 0.12}, {19, 0.08}});
             c.t.NormalisePeak(0.7f);
         }},
        {"silence", [](Ctx&) {}},
    };
    return recipes;
}

} // namespace

// Looks up the recipe by spec.kind; a kind without one leaves the samples to the edge fades alone.
// Loops skip EdgeFades because a dip on each pass would break the seam. The fades come after the
// recipe's normalisation and can lower the peak but not raise it.
void RenderEffect(Track& t, Rng& rng, double rate, const ClipSpec& spec) {
    Ctx c{t, rng, rate, static_cast<double>(t.size()) / rate};
    auto it = Recipes().find(spec.kind);
    if (it != Recipes().end()) it->second(c);
    if (!t.loop()) t.EdgeFades(rate);
}

} // namespace soundgen
