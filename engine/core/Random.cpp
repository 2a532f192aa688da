#include "engine/core/Random.h"

#include <chrono>

namespace engine {

Random::Random() : engine_(FreshSeed()) {}

Random::Random(uint64_t seed) : engine_(seed) {}

Random& Random::Global() {
    static Random global;
    return global;
}

uint64_t Random::FreshSeed() {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    // random_device may be deterministic on some platforms; the clock keeps runs apart.
    return seed ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Random::SetSeed(uint64_t seed) {
    std::lock_guard lock(mutex_);
    engine_.seed(seed);
}

uint64_t Random::Next() {
    std::lock_guard lock(mutex_);
    return engine_();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Reject the top sliver so every value is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = Next();
    while (r < threshold) r = Next();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    float t = value();
    return t >= 1.0f ? max : min + (max - min) * t;
}

} // namespace engine
