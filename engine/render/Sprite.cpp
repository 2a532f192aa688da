/*
 * Builds sprites with usable defaults and converts their pixel rectangle into texture coordinates
 * and world size.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // If either side is zero or negative, the whole texture is used; without a texture the rect
    // stays as given.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = texture ? texture->name : std::string();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

Vector4 Sprite::uv() const {
    if (!texture) return Vector4(0, 0, 1, 1);
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // In a 256x128 texture, the rect {64, 32, 64, 32} gives (0.25, 0.25, 0.5, 0.5).
    return Vector4(rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h);
}

Vector2 Sprite::worldSize() const { return Vector2(rect.width, rect.height) / pixelsPerUnit; }

} // namespace engine
