/*
 * Collects quads as triangles in a CPU list and draws the list in one call when the state they
 * share has to change. Begin sets the GL state and empties the list, AddQuad appends, and Flush
 * uploads and draws with the current texture, blending and clip. Each setter therefore flushes
 * before it stores a new value. Textures are held as plain pointers and must live until the flush.
 */
#include "engine/render/QuadBatch.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuCache.h"

namespace engine {

QuadBatch::QuadBatch(const GlApi& gl, GpuCache& cache) : gl_(gl), cache_(cache), program_(gl) {
    program_.Build("screen quads", BuiltinShaders::kScreenVertex, BuiltinShaders::kScreenFragment);
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.EnableVertexAttribArray(0);
    // Strides and offsets follow Vertex: position at 0, uv at 8, colour at 16. A change to that
    // struct must be repeated here. Colour bytes are normalised, so 255 reads as 1.
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    gl_.BindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

// Quads not yet flushed are dropped, not drawn. Sizes below 1 become 1, so the shader never gets a
// zero screen size.
void QuadBatch::Begin(int w, int h, float pixelScale) {
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    drawCalls_ = 0;
    vertices_.clear();
    texture_ = nullptr;
    additive_ = false;
    clip_.reset();
    gl_.Disable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void QuadBatch::Use(const Texture* texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void QuadBatch::AddQuad(const Vector2& min, const Vector2& max, const Vector4& uv, const Color& color,
                        const Texture* texture) {
    uint32_t c = PackColor(color);
    // Window y runs up but v runs down the picture, so the bottom corners take uv.w and the top
    // ones uv.y.
    Vertex v[4] = {{{min.x, min.y}, {uv.x, uv.w}, c},
                   {{min.x, max.y}, {uv.x, uv.y}, c},
                   {{max.x, max.y}, {uv.z, uv.y}, c},
                   {{max.x, min.y}, {uv.z, uv.w}, c}};
    AddQuad(v, texture);
}

void QuadBatch::AddQuad(const Vertex corners[4], const Texture* texture) {
    Use(texture);
    // Corners 0-1-2 and 0-2-3 share the diagonal from the first corner to the third.
    vertices_.push_back(corners[0]);
    vertices_.push_back(corners[1]);
    vertices_.push_back(corners[2]);
    vertices_.push_back(corners[0]);
    vertices_.push_back(corners[2]);
    vertices_.push_back(corners[3]);
}

void QuadBatch::SetAdditive(bool additive) {
    if (additive == additive_) return;
    Flush();
    additive_ = additive;
}

void QuadBatch::SetClipRect(std::optional<Vector4> rect) {
    if (rect == clip_) return;
    Flush();
    clip_ = rect;
}

void QuadBatch::Flush() {
    // Without a valid program the quads are discarded, so the list can't grow without end.
    if (vertices_.empty() || !program_.valid()) {
        vertices_.clear();
        return;
    }
    program_.Use();
    program_.SetVector("uScreenSize", Vector2(static_cast<float>(width_), static_cast<float>(height_)));
    program_.SetInt("uTex", 0);
    cache_.BindTexture(texture_, 0);
    if (additive_)
        gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (clip_) {
        gl_.Enable(GL_SCISSOR_TEST);
        // Scissor works in target pixels: 10, 20, 100, 50 at scale 2 becomes 20, 40, 200, 100.
        Vector4 c = *clip_ * pixelScale_;
        gl_.Scissor(static_cast<GLint>(c.x), static_cast<GLint>(c.y), static_cast<GLsizei>(c.z), static_cast<GLsizei>(c.w));
    } else {
        gl_.Disable(GL_SCISSOR_TEST);
    }
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    // Grows to twice the need, so a slowly growing batch doesn't reallocate at every flush.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

// Depth test, depth writes and culling stay off and blending stays on; later drawing must set what
// it needs.
void QuadBatch::End() {
    Flush();
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindVertexArray(0);
}

} // namespace engine
