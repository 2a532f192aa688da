/*
 * Draws one item's instances from a shared matrix buffer by pointing the mesh's instance
 * attributes at the item's first matrix.
 */
#include "engine/render/InstancedDraw.h"

#include "engine/render/GpuCache.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

namespace engine {

bool DrawInstanced(const GlApi& gl, GpuCache& cache, const DrawItem& item, GLuint instanceVbo) {
    SubMesh sm = item.mesh->GetSubMesh(item.subMesh);
    if (sm.indexCount == 0) return false;
    const GpuCache::MeshBuffers& b = cache.Mesh(*item.mesh);
    if (!b.valid) return false;
    gl.BindVertexArray(b.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // GL 3.3 has no base instance parameter, so the start goes into the pointers: first = 10
    // begins at byte 640.
    const size_t base = static_cast<size_t>(item.first) * sizeof(glm::mat4);
    // A matrix attribute takes four consecutive locations, one per column, 16 bytes apart.
    for (int i = 0; i < 4; ++i)
        gl.VertexAttribPointer(GpuCache::kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                               reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<size_t>(sm.indexStart) * sizeof(uint32_t)),
                             static_cast<GLsizei>(item.count));
    return true;
}

} // namespace engine
