#pragma once
// The gold of one finished race as the race-complete screen counts and pays it: the
// distance, third-line and point gold, the first line, the ad multiplier, the base paid
// at once and the total an X3Gold ad brings it to. Pure arithmetic, in 64 bits and
// clamped to the int range, so extreme inputs neither overflow nor go negative by
// wrapping; a non-finite input counts as 0.
class CompleteReward {
public:
    int distacneGoldValue = 0;
    int timeRemainGoldValue = 0;
    int pointGoldValue = 0;
    int missGoldValue = 0;  // the first line: bonus gold, or the diamonds of Endless and Special
    int scaleAdsValue = 3;
    int totalBaseValue = 0;
    int totalGoldScaleValue = 0;

    // Mission and Challenge wins: distance in km, the time left in s, the level played.
    static CompleteReward ForLevel(float distance, float timeRemain, float point, int level);
    // Endless and Special races: the gold and diamonds picked up on the road.
    static CompleteReward ForCollected(float distance, float point, int gold, int diamond);
    static CompleteReward ForDual(bool won, int level, float distance, float point);

    // round(km x 100) x 10, midpoints to even.
    static int DistanceGold(float distance);
    // 1000 for levels 1-3, 2000 for 4-6, ...
    static int LevelBonus(int level);
    // 5 on every fifth level, else 3.
    static int Multiplier(int level);

private:
    void Finish(long long base);
};
