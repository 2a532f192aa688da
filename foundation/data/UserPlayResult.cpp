#include "foundation/data/UserPlayResult.h"

#include <cmath>

// A value that is not a finite number (a damaged save) is repaired like a zero.
float UserPlayResult::winPoint() {
    if (!(std::isfinite(_winPoint) && _winPoint > 0.0f)) _winPoint = 0.1f;
    return _winPoint;
}

float UserPlayResult::losePoint() {
    if (!(std::isfinite(_losePoint) && _losePoint < 0.0f)) _losePoint = -1.0f;
    return _losePoint;
}

void UserPlayResult::SetWinStreak(int value) {
    _winStreak = value;
    if (value > 0) _loseStreak = 0;
}

void UserPlayResult::SetLoseStreak(int value) {
    _loseStreak = value;
    if (value > 0) _winStreak = 0;
}
