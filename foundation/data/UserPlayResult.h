#pragma once

// The player's record in Event races, or in Dual races. The points are repaired when
// read: a win point that is not positive reads (and is stored) as 0.1, a lose point
// that is not negative as -1, and either one that is not a finite number likewise.
// A positive streak of one kind ends the other.
class UserPlayResult {
public:
    // The stored fields, as the save file names them; use the properties below.
    float _winPoint = 0.1f;
    float _losePoint = -1.0f;
    int _winStreak = 0;
    int _loseStreak = 0;
    int totalWin = 0;
    int totalLose = 0;

    float winPoint();
    void SetWinPoint(float value) { _winPoint = value; }
    float losePoint();
    void SetLosePoint(float value) { _losePoint = value; }
    int winStreak() const { return _winStreak; }
    void SetWinStreak(int value);
    int loseStreak() const { return _loseStreak; }
    void SetLoseStreak(int value);
    float levelPoint() const { return static_cast<float>(_winStreak - _loseStreak); }

    bool operator==(const UserPlayResult&) const = default;
};
