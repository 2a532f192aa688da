#pragma once

// Mission losses since the last Mission or Special win; the race eases a level by them.
struct LevelResult {
    int loseCrash = 0;
    int loseTimeout = 0;

    void ResetLoseStatus() {
        loseCrash = 0;
        loseTimeout = 0;
    }
    bool operator==(const LevelResult&) const = default;
};
