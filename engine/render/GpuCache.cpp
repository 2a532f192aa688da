/*
 * Keeps GL copies of meshes and textures in two maps keyed by object id. A lookup creates the GL
 * names on first use, uploads when the stored version differs from the object's, and stamps the
 * entry with the current frame number. EndFrame advances that number and frees entries whose stamp
 * has grown too old, so whatever is still being drawn has to be looked up again rather than held
 * by name across frames.
 */
#include "engine/render/GpuCache.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {
// Counted in EndFrame calls, so the time it spans depends on the frame rate: about ten seconds at
// 60 frames per second.
constexpr int kUnusedFramesBeforeFree = 600;

// Field order and sizes must match the attribute offsets set in Mesh: 12 bytes of position, 12 of
// normal, 8 of uv and 4 of colour put them at 0, 12, 24 and 32, 36 bytes in total.
struct PackedVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == GpuCache::kMeshStride);

uint8_t Byte(float v) { return static_cast<uint8_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); }
} // namespace

GpuCache::~GpuCache() {
    for (auto& [id, b] : meshes_) {
        gl_.DeleteVertexArrays(1, &b.vao);
        gl_.DeleteBuffers(1, &b.vbo);
        gl_.DeleteBuffers(1, &b.ibo);
    }
    for (auto& [id, e] : textures_) gl_.DeleteTextures(1, &e.name);
}

// The returned reference stays good while other meshes are added, since unordered_map does not
// move its elements, but EndFrame may erase the entry. Callers must check `valid` before drawing.
const GpuCache::MeshBuffers& GpuCache::Mesh(const engine::Mesh& mesh) {
    MeshBuffers& b = meshes_[mesh.id()];
    if (b.vao == 0) {
        gl_.GenVertexArrays(1, &b.vao);
        gl_.GenBuffers(1, &b.vbo);
        gl_.GenBuffers(1, &b.ibo);
        gl_.BindVertexArray(b.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // The vertex array records this index buffer binding and the attribute pointers below, so
        // a draw only needs to bind the vertex array.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        const GLsizei stride = kMeshStride;
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl_.EnableVertexAttribArray(1);
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        gl_.EnableVertexAttribArray(2);
        gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        gl_.EnableVertexAttribArray(3);
        gl_.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
        // A divisor of 1 advances these four attributes once per instance instead of once per
        // vertex. Their pointers are left to DrawInstanced, because the offset differs with each
        // batch.
        for (int i = 0; i < 4; ++i) {
            gl_.EnableVertexAttribArray(kInstanceLocation + i);
            gl_.VertexAttribDivisor(kInstanceLocation + i, 1);
        }
    }
    if (b.version != mesh.version()) Upload(mesh, b);
    b.lastUsed = frame_;
    return b;
}

void GpuCache::Upload(const engine::Mesh& mesh, MeshBuffers& b) {
    // Recorded before the check, so a mesh that fails is not validated again on each lookup, only
    // after its version changes.
    b.version = mesh.version();
    b.valid = mesh.Validate();
    if (!b.valid) return;
    std::vector<PackedVertex> v(mesh.vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        // Attribute arrays shorter than the vertex array are filled in per vertex: an upward
        // normal, zero uv and white.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
        v[i] = PackedVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    // The element buffer binding belongs to the bound vertex array, so this must come first;
    // otherwise the indices below would go into another mesh's buffer.
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(PackedVertex)), v.data(), GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
}

GLuint GpuCache::Texture(const engine::Texture& texture) {
    TextureEntry& e = textures_[texture.id()];
    if (e.name == 0) gl_.GenTextures(1, &e.name);
    if (e.version != texture.version()) Upload(texture, e);
    e.lastUsed = frame_;
    return e.name;
}

void GpuCache::Upload(const engine::Texture& t, TextureEntry& e) {
    e.version = t.version();
    gl_.BindTexture(GL_TEXTURE_2D, e.name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    bool point = t.filterMode == FilterMode::Point;
    // Bilinear within the nearest mipmap level: blending two levels costs a software
    // rasteriser nearly twice the texture reads for little a player sees.
    GLint minFilter = t.mipmaps ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST) : (point ? GL_NEAREST : GL_LINEAR);
    // Filter and wrap are set only during an upload, so a change to them reaches GL with the next
    // version change.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Runs after level 0 is filled, since the smaller levels are computed from it; the mipmap
    // filters chosen above need them.
    if (t.mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
}

void GpuCache::BindTexture(const engine::Texture* texture, int unit) {
    const engine::Texture& t = texture ? *texture : *engine::Texture::White();
    // Looked up before the unit is selected: an upload binds on whichever unit is active then, and
    // the bind below puts the texture on the requested one.
    GLuint name = Texture(t);
    gl_.ActiveTexture(GL_TEXTURE0 + unit);
    gl_.BindTexture(GL_TEXTURE_2D, name);
}

void GpuCache::EndFrame() {
    ++frame_;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An entry last used in frame 0 survives while frame_ is 600 and goes when it reaches 601.
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
            gl_.DeleteVertexArrays(1, &it->second.vao);
            gl_.DeleteBuffers(1, &it->second.vbo);
            gl_.DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
            gl_.DeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
