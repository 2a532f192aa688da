#pragma once
// Textured, tinted quads in window pixels (origin bottom-left), batched into as few
// draws as the pictures and clip rectangles allow. The renderer draws lens flares with
// it; the UI toolkit can draw its images and glyphs with it from an overlay drawer.
// A change of picture, blending or clip rectangle flushes the batch. Main thread,
// context current, between Begin and End.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"

#include <optional>
#include <vector>

namespace engine {

class GpuCache;
class Texture;

class QuadBatch {
public:
    QuadBatch(const GlApi& gl, GpuCache& cache);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    struct Vertex {
        Vector2 position;  // window pixels
        Vector2 uv;        // (0, 0) is the picture's top-left
        uint32_t color;    // RGBA8 (PackColor)
    };

    // Sets blending and maps window pixels of a window this size onto the current
    // viewport; `pixelScale` is target pixels per window pixel (for clip rectangles).
    void Begin(int windowWidth, int windowHeight, float pixelScale = 1.0f);
    // Axis-aligned; uv = (left u, top v, right u, bottom v).
    void AddQuad(const Vector2& min, const Vector2& max, const Vector4& uv, const Color& color, const Texture* texture);
    // Any four corners (rotated or sliced pieces), clockwise from the bottom-left.
    void AddQuad(const Vertex corners[4], const Texture* texture);
    void SetAdditive(bool additive);
    // Pixels are drawn only inside `rect` (window pixels, bottom-left origin); none: all.
    void SetClipRect(std::optional<Vector4> rect);  // x, y, width, height
    void Flush();
    void End();

    bool valid() const { return program_.valid(); }
    int drawCalls() const { return drawCalls_; }  // since Begin

private:
    void Use(const Texture* texture);

    const GlApi& gl_;
    GpuCache& cache_;
    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    const Texture* texture_ = nullptr;
    bool additive_ = false;
    std::optional<Vector4> clip_;
    int width_ = 1, height_ = 1, drawCalls_ = 0;
    float pixelScale_ = 1.0f;
    size_t capacity_ = 0;
};

} // namespace engine
