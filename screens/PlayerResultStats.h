#pragma once
// One line of an Event or Dual result: place, name, race time and flag. Copied by value.
#include <string>

struct PlayerResultStats {
    int _index = 0;          // 1 for the car in front, 2 for the other
    std::string _name;
    float _timeRace = 0;     // s
    std::string _flag;       // flag picture name; empty: none

    PlayerResultStats() = default;
    PlayerResultStats(int index, std::string name, float timeRace, std::string flag)
        : _index(index), _name(std::move(name)), _timeRace(timeRace), _flag(std::move(flag)) {}

    float timeRace() const { return _timeRace; }
};
