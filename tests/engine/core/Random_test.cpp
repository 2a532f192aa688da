/*
 * Checks the seeded generator through properties instead of recorded values: equal seeds give
 * equal draws, ranges keep to their bounds, a shuffle loses nothing and two threads can share one
 * instance. Each test builds its own generators from fixed seeds, so no test depends on the draws
 * of another and a failure repeats on the next run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>

using engine::Random;

TEST(Random, SeedsRepeatAndDiffer) {
    Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.Range(0, 1000000));
        fromB.push_back(b.Range(0, 1000000));
        fromC.push_back(c.Range(0, 1000000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    a.SetSeed(42);
    EXPECT_EQ(fromA.front(), a.Range(0, 1000000));
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The set must hold -2, -1, 0, 1 and 2. With 2000 draws over five values, a missing one points
    // to a bound that is off by one, not to bad luck.
    EXPECT_EQ(5u, seen.size());
    // An empty or reversed range returns its first argument: (4, 4) gives 4 and (9, 2) gives 9.
    EXPECT_EQ(4, r.Range(4, 4));
    EXPECT_EQ(9, r.Range(9, 2));
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which overflows a signed int, so it has to be
        // computed in a wider or unsigned type.
        ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_EQ(INT_MAX - 1, r.Range(INT_MAX - 1, INT_MAX));
    }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random r(9);
    // Each starts at the opposite end of 0..1, so only real draws can bring them within 0.01 of
    // their own end.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, r.value());
        hi = std::max(hi, r.value());
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(5.0f, r.Range(5.0f, 5.0f));
}

TEST(Random, ShuffleIsASeededPermutation) {
    std::vector<int> base(50);
    for (int i = 0; i < 50; ++i) base[i] = i;
    std::vector<int> x = base, y = base;
    Random a(3), b(3);
    a.Shuffle(x);
    b.Shuffle(y);
    EXPECT_EQ(x, y);
    EXPECT_NE(base, x);
    std::vector<int> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(base, sorted);

    std::vector<int> empty;
    EXPECT_EQ(nullptr, a.PickRandom(empty));
    const int* picked = a.PickRandom(base);
    ASSERT_NE(nullptr, picked);
    EXPECT_TRUE(*picked >= 0 && *picked < 50);
}

// Draws shared between threads are the same draws a single thread would see, only
// split differently: no lost or repeated steps of the generator.
TEST(Random, ConcurrentDrawsDoNotCorruptTheSequence) {
    constexpr int kPerThread = 20000;
    Random shared(11), single(11);
    std::vector<int> drawsA, drawsB;
    std::thread ta([&] { for (int i = 0; i < kPerThread; ++i) drawsA.push_back(shared.Range(0, 1 << 30)); });
    std::thread tb([&] { for (int i = 0; i < kPerThread; ++i) drawsB.push_back(shared.Range(0, 1 << 30)); });
    ta.join();
    tb.join();
    // Which thread gets which draw varies from run to run, so both sides are sorted and compared
    // as multisets. A repeated or skipped generator step would still show up as a differing value.
    std::vector<int> all = drawsA;
    all.insert(all.end(), drawsB.begin(), drawsB.end());
    std::vector<int> expected;
    for (int i = 0; i < 2 * kPerThread; ++i) expected.push_back(single.Range(0, 1 << 30));
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, all);
}
