#pragma once
// Random numbers with the familiar engine's ranges: Range(int, int) excludes max,
// Range(float, float) includes it. Tests build a seeded instance; play uses Global(),
// seeded fresh per process (SetSeed makes it repeatable). Every call locks the
// instance, so worker threads may draw too. The sequence for a seed is the same on
// every platform (mt19937_64 and our own mapping to ranges).
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    Random();  // fresh seed
    explicit Random(uint64_t seed);
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    static Random& Global();
    static uint64_t FreshSeed();

    void SetSeed(uint64_t seed);

    // [min, max); min when max <= min.
    int Range(int min, int max);
    // [min, max], both ends reachable.
    float Range(float min, float max);
    float value();  // [0, 1]

    // Reorders by a fresh random key per element (a stable sort on the keys).
    template <class T>
    void Shuffle(std::vector<T>& items);

    // Null for an empty list.
    template <class T>
    T* PickRandom(std::vector<T>& items) {
        return items.empty() ? nullptr : &items[Range(0, static_cast<int>(items.size()))];
    }
    template <class T>
    const T* PickRandom(const std::vector<T>& items) {
        return items.empty() ? nullptr : &items[Range(0, static_cast<int>(items.size()))];
    }

private:
    uint64_t Next();
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

template <class T>
void Random::Shuffle(std::vector<T>& items) {
    std::vector<std::pair<float, size_t>> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys[i] = {value(), i};
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto& k : keys) sorted.push_back(std::move(items[k.second]));
    items = std::move(sorted);
}

} // namespace engine
