#pragma once
// Building blocks of the stand-in's full-screen ad cards (the network's and the native
// plug-in's): a persistent canvas above every screen, rectangles and labels on it.
// Main thread.
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace sdk::ads::overlay {

// A root object with a canvas at `sortingOrder`, scaled with the screen so that its 1920x1080
// reference always fits inside; lives across scene swaps.
engine::GameObject* MakeRoot(const std::string& name, int sortingOrder);
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax, engine::Vector2 size, engine::Vector2 position);
// A centred label that takes no clicks.
engine::Text* Label(const std::string& name, engine::Transform* parent, int fontSize, engine::Vector2 size,
                    engine::Vector2 position, engine::Color color);
// A GL window draws the frames (headless runs close ads by themselves).
bool Windowed();

} // namespace sdk::ads::overlay
