#pragma once
// What the event popup shows: the ladder with its information panel, or the car picker.
enum class UIEventState : int { Home = 0, Selectcar = 1 };
