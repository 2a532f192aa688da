/*
 * Paints four tiling pictures texel by texel from wrapping noise. Each public method sets up its
 * octaves and a shade function, which Make calls once per texel before uploading the result. The
 * finished picture sits in a function-local static, so the first call pays for the work and later
 * calls return the same texture. Fixed seeds give the same pictures on every run.
 */
#include "content/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using namespace engine;

namespace content {
namespace {

// Value noise on a lattice that wraps every `period` cells, so the picture tiles.
class TileNoise {
public:
    TileNoise(int period, uint32_t seed) : period_(period), values_(static_cast<size_t>(period * period)) {
        // The + 1 keeps seed 0 from starting the xorshift at state 0, which it could never leave.
        uint32_t s = seed * 2654435761u + 1u;
        for (float& v : values_) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            v = static_cast<float>(s & 0xffff) / 65535.0f;
        }
    }
    // u, v in 0..1 over the tile.
    float At(float u, float v) const {
        float x = u * period_, y = v * period_;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - x0, fy = y - y0;
        // Smoothstep weights flatten the slope at the lattice points, so cell edges do not show as
        // creases.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto cell = [&](int cx, int cy) {
            // C++ % keeps the sign, hence the second wrap: with period 4, cell 4 becomes 0 and
            // cell -1 becomes 3.
            cx = ((cx % period_) + period_) % period_;
            cy = ((cy % period_) + period_) % period_;
            return values_[static_cast<size_t>(cy * period_ + cx)];
        };
        float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * fx;
        float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    int period_;
    std::vector<float> values_;
};

// Octaves of TileNoise: 0..1, mostly near 0.5.
float Fractal(const std::vector<TileNoise>& octaves, float u, float v) {
    float sum = 0, weight = 0, w = 1;
    for (const TileNoise& n : octaves) {
        sum += n.At(u, v) * w;
        weight += w;
        w *= 0.5f;
    }
    // Dividing by the summed weights (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the range at
    // 0..1. The list must not be empty, or this divides by 0.
    return sum / weight;
}

std::vector<TileNoise> Octaves(int firstPeriod, int count, uint32_t seed) {
    std::vector<TileNoise> out;
    // Doubling a whole period keeps it whole, so every octave still wraps at the tile's edge: 32
    // gives 32, 64, 128. Each octave gets its own seed, so their patterns differ.
    for (int i = 0; i < count; ++i) out.emplace_back(firstPeriod << i, seed + static_cast<uint32_t>(i) * 7919u);
    return out;
}

TexturePtr Make(const char* name, int size, const std::function<Color(float, float)>& shade) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = name;
    t->wrapMode = TextureWrapMode::Repeat;
    t->mipmaps = true;
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = shade((x + 0.5f) / size, (y + 0.5f) / size);
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            // Clamped first, because a float outside the byte's range has no defined conversion,
            // and the asphalt formula can reach 1.03. The + 0.5 rounds to the nearest step.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    t->SetPixels(0, 0, size, size, rgba);
    return t;
}

Color Grey(float v) { return Color(v, v, v, 1.0f); }

} // namespace

const TexturePtr& SurfaceTextures::Asphalt() {
    static const TexturePtr t = [] {
        auto grain = Octaves(32, 3, 11), patches = Octaves(4, 2, 23);
        // The octaves are captured by reference, which holds because Make runs the shade function
        // only before it returns.
        return Make("Asphalt", 256, [&](float u, float v) {
            float g = Fractal(grain, u, v), p = Fractal(patches, u, v);
            // Stones: the finest octave pushed apart into light and dark specks.
            float speck = std::clamp((grain.back().At(u, v) - 0.5f) * 3.0f, -1.0f, 1.0f);
            float wear = std::clamp((p - 0.45f) * 2.5f, 0.0f, 1.0f);  // smoother, lighter tracks
            return Grey(0.80f + 0.14f * (g - 0.5f) + 0.06f * speck + 0.10f * wear);
        });
    }();
    return t;
}

const TexturePtr& SurfaceTextures::LanePaint() {
    static const TexturePtr t = [] {
        auto scuffs = Octaves(8, 3, 37);
        return Make("LanePaint", 64, [&](float u, float v) {
            float s = Fractal(scuffs, u, v);
            // Scuffs begin at s = 0.55 and are full at 0.8: s = 0.65 gives worn = 0.4 and a grey
            // of 0.82.
            float worn = std::clamp((s - 0.55f) * 4.0f, 0.0f, 1.0f);
            return Grey(1.0f - 0.45f * worn);
        });
    }();
    return t;
}

const TexturePtr& SurfaceTextures::Verge() {
    static const TexturePtr t = [] {
        auto blotch = Octaves(4, 2, 53), blades = Octaves(64, 2, 59);
        return Make("Verge", 256, [&](float u, float v) {
            float b = Fractal(blotch, u, v), f = Fractal(blades, u, v);
            float g = 0.78f + 0.22f * (b - 0.5f) + 0.16f * (f - 0.5f);
            // A touch warmer where the blotches are light (dry), cooler where dark.
            return Color(g * (0.96f + 0.08f * b), g, g * (1.02f - 0.06f * b), 1.0f);
        });
    }();
    return t;
}

const TexturePtr& SurfaceTextures::Facade() {
    static const TexturePtr t = [] {
        auto stain = Octaves(4, 3, 71);
        return Make("Facade", 128, [&](float u, float v) {
            float n = Fractal(stain, u, v);
            float g = 0.86f + 0.16f * (n - 0.5f);
            // The floor slab along the bottom of the bay and a pier down its side: the
            // grid the windows sit in.
            bool slab = v > 0.9f, pier = u < 0.08f;
            if (slab || pier) g *= 0.74f;
            // Rain streaks down the panels.
            else if (std::fmod(u * 23.0f, 1.0f) < 0.25f) g *= 0.95f - 0.05f * v;
            return Grey(g);
        });
    }();
    return t;
}

} // namespace content
