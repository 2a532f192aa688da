#pragma once
// Building blocks for the scene factories that stand in for editor-made UI: canvases,
// panels, labels, buttons and bars, laid out in the 1920x1080 reference space.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace UiFactory {

// A root overlay canvas scaled from 1920x1080, drawn above canvases of lower order.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder);
// A rect under `parent`, anchored by (min, max) in parent fractions, offset by pixels.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                engine::Vector2 anchorMax, engine::Vector2 size = {0, 0},
                                engine::Vector2 position = {0, 0});
// A rect covering its parent.
engine::RectTransform* MakeFull(const std::string& name, engine::Transform* parent);
// Pins `rt` to its parent's top edge across the parent's whole width, `height` tall: a bar
// that stays at the top of any window (a 4:3 window's canvas is taller than 1080, a 21:9
// window's wider than 1920). Its children keep their places about its centre.
void PinToTop(engine::RectTransform* rt, float height);
engine::Image* MakePanel(const std::string& name, engine::Transform* parent, engine::Color color,
                         engine::Vector2 size, engine::Vector2 position = {0, 0});
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                        engine::Vector2 size, engine::Vector2 position = {0, 0},
                        engine::Color color = engine::Color::white);
// A coloured button with a centred caption; `onClick` is bound as the scene's listener.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                           engine::Vector2 size, engine::Vector2 position, std::function<void()> onClick,
                           engine::Color color = engine::Color(0.95f, 0.55f, 0.1f, 1));
// A horizontal bar: a dark track and a filled image over it (returned).
engine::Image* MakeBar(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                       engine::Vector2 position, engine::Color fill);
// A display slider (not draggable): a track with a filled part; the value runs 0..1, starting at 0.
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                           engine::Vector2 position, engine::Color fill);

} // namespace UiFactory
