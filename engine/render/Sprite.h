#pragma once
// A rectangle of a texture drawn as a picture: by SpriteRenderer in the world and by
// the UI toolkit's images. Shared through std::shared_ptr; a plain value otherwise.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Sprite {
public:
    // `rect` in pixels of `texture` with a top-left origin; an empty rect is the whole
    // picture. `pivot` 0..1 from the bottom-left (0.5, 0.5 is the centre).
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    std::string name;
    TexturePtr texture;
    Rect rect;                  // pixels, top-left origin
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
    float pixelsPerUnit = 100.0f;
    Vector4 border{0.0f};       // pixels: left, bottom, right, top (for sliced drawing)

    // Texture coordinates of the rect: (u of the left edge, v of the top edge,
    // u of the right edge, v of the bottom edge).
    Vector4 uv() const;
    // Size in world units (pixels / pixelsPerUnit).
    Vector2 worldSize() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
