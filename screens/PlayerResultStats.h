#pragma once
// One line of an Event or Dual result: place, name, race time and flag. Copied by value.
#include "engine/render/Sprite.h"

#include <string>

struct PlayerResultStats {
    int _index = 0;          // 1 for the car in front, 2 for the other
    std::string _name;
    float _timeRace = 0;     // s
    engine::SpritePtr _flag;  // none: the row keeps its own picture

    PlayerResultStats() = default;
    PlayerResultStats(int index, std::string name, float timeRace, engine::SpritePtr flag)
        : _index(index), _name(std::move(name)), _timeRace(timeRace), _flag(std::move(flag)) {}

    float timeRace() const { return _timeRace; }
};
