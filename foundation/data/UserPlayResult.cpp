#include "foundation/data/UserPlayResult.h"

float UserPlayResult::winPoint() {
    if (_winPoint <= 0.0f) _winPoint = 0.1f;
    return _winPoint;
}

float UserPlayResult::losePoint() {
    if (_losePoint >= 0.0f) _losePoint = -1.0f;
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
