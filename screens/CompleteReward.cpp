/*
 * Turns the results of a race into gold. Each factory fills the lines for its kind of race and
 * hands their 64-bit sum to Finish, which sets the base and the multiplied total. Finish reads
 * scaleAdsValue, so that has to be set before the call.
 */
#include "screens/CompleteReward.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The whole part toward zero, as a cast drops the fraction; 0 for NaN or infinity.
long long Whole(float v) {
    // NaN would pass through std::clamp unchanged, and casting it to an integer is undefined.
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::clamp<double>(std::trunc(static_cast<double>(v)), INT_MIN, INT_MAX));
}

} // namespace

int CompleteReward::DistanceGold(float distance) {
    float hundredths = distance * 100.0f;
    // Tested after the multiplication, because a huge finite distance can become infinite when
    // scaled by 100.
    if (!std::isfinite(hundredths)) return 0;
    // 1.234 km gives 123.4, which rounds to 123 and pays 1230 gold.
    double rounded = std::nearbyint(std::clamp<double>(hundredths, INT_MIN, INT_MAX));  // default mode: to even
    return Clamp(static_cast<long long>(rounded) * 10);
}

int CompleteReward::LevelBonus(int level) {
    return Clamp(static_cast<long long>((level - 1) / 3) * 1000 + 1000);
}

int CompleteReward::Multiplier(int level) { return level % 5 == 0 ? 5 : 3; }

void CompleteReward::Finish(long long base) {
    totalBaseValue = Clamp(base);
    // Multiplies the clamped base: 4000 at a multiplier of 3 gives 12000.
    totalGoldScaleValue = Clamp(static_cast<long long>(scaleAdsValue) * totalBaseValue);
}

CompleteReward CompleteReward::ForLevel(float distance, float timeRemain, float point, int level) {
    CompleteReward r;
    r.distacneGoldValue = DistanceGold(distance);
    r.timeRemainGoldValue = Clamp(Whole(timeRemain) * 100);
    r.pointGoldValue = Clamp(Whole(point) * 100);
    r.missGoldValue = LevelBonus(level);
    r.scaleAdsValue = Multiplier(level);
    r.Finish(static_cast<long long>(r.distacneGoldValue) + r.timeRemainGoldValue + r.pointGoldValue +
             r.missGoldValue);
    return r;
}

CompleteReward CompleteReward::ForCollected(float distance, float point, int gold, int diamond) {
    CompleteReward r;
    r.distacneGoldValue = DistanceGold(distance);
    // Here the field carries the gold picked up, at 50 for each piece, instead of time.
    r.timeRemainGoldValue = Clamp(static_cast<long long>(gold) * 50);
    r.pointGoldValue = Clamp(Whole(point) * 100);
    r.missGoldValue = diamond;  // shown on the first line, paid as diamonds
    r.scaleAdsValue = 3;
    // The diamonds in missGoldValue stay out of this sum, which is in gold.
    r.Finish(static_cast<long long>(r.distacneGoldValue) + r.timeRemainGoldValue + r.pointGoldValue);
    return r;
}

CompleteReward CompleteReward::ForDual(bool won, int level, float distance, float point) {
    CompleteReward r;
    r.distacneGoldValue = DistanceGold(distance);
    r.timeRemainGoldValue = 0;
    r.pointGoldValue = Clamp(Whole(point) * 100);
    // A lost duel drops only this bonus; distance and points still pay.
    r.missGoldValue = won ? LevelBonus(level) : 0;
    r.scaleAdsValue = Multiplier(level);
    r.Finish(static_cast<long long>(r.distacneGoldValue) + r.pointGoldValue + r.missGoldValue);
    return r;
}
