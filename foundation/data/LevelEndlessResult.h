#pragma once

// Endless-mode record; kept through load and save, changed by nothing yet.
struct LevelEndlessResult {
    int maxDistance = 0;
    int timePlay = 0;

    bool operator==(const LevelEndlessResult&) const = default;
};
