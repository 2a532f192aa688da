#pragma once
// The small picture of each catalogue car that the car pickers and popups show: drawn
// once per run from the car's garage template, dressed as the catalogue dresses it, by
// an off-screen camera looking at it from the front quarter against a clear
// background, and kept by template name. Headless there is no renderer, so there is no
// picture (null) and nothing is kept; the next call with a renderer draws it.
// Main thread only.
#include "engine/render/Sprite.h"

class CarModel;

class CarThumbnails {
public:
    static constexpr int kWidth = 256, kHeight = 128;  // pixels of a picture
    static constexpr int kLayer = 30;                  // the studio's own layer while it draws

    static engine::SpritePtr Get(CarModel& car);
    // Forgets every picture (a test that changes templates).
    static void Clear();
};
