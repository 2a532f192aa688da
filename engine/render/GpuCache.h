#pragma once
// GPU copies of meshes and textures, keyed by their ids: made on first use, refreshed
// when the CPU object's version changes, and freed after some seconds of frames
// without use (so objects that died release their buffers). Main thread, context
// current.
#include "engine/render/GlApi.h"

#include <cstdint>
#include <cstddef>
#include <unordered_map>

namespace engine {

class Mesh;
class Texture;

class GpuCache {
public:
    // Mesh vertex layout (locations): 0 position, 1 normal, 2 uv, 3 colour (RGBA8).
    static constexpr int kMeshStride = 36;
    // Locations 4-7 take the per-instance model matrix, set per draw.
    static constexpr int kInstanceLocation = 4;

    explicit GpuCache(const GlApi& gl) : gl_(gl) {}
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        int lastUsed = 0;
        bool valid = false;  // false when the mesh failed its checks (not drawn)
    };
    const MeshBuffers& Mesh(const engine::Mesh& mesh);
    GLuint Texture(const engine::Texture& texture);
    // Binds `texture` (null: plain white) to texture unit `unit`.
    void BindTexture(const engine::Texture* texture, int unit = 0);

    // Once per frame: counts frames and frees what has gone unused.
    void EndFrame();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    struct TextureEntry {
        GLuint name = 0;
        uint64_t version = 0;
        int lastUsed = 0;
    };
    void Upload(const engine::Mesh& mesh, MeshBuffers& b);
    void Upload(const engine::Texture& texture, TextureEntry& e);

    const GlApi& gl_;
    std::unordered_map<uint64_t, MeshBuffers> meshes_;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    int frame_ = 0;
};

} // namespace engine
