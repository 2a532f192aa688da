#pragma once
// The player's steering control, as the save file and the settings hold it.
enum class ControlVihecle : int {
    Left = 0,
    Right = 1,
    TiltSteering = 2,
};

// "Left", "Right", "TiltSteering"; "Unknown" for a value outside the three.
const char* ToString(ControlVihecle c);
