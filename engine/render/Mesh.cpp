/*
 * Keeps the derived data of a mesh in step with its public arrays and answers lookups by sub-mesh.
 * The arrays can be edited freely, so nothing here notices a change until MarkChanged recomputes
 * the bounds and raises the version. Normals are not part of that step; RecalculateNormals has to
 * be called separately, before MarkChanged if the new normals are to be covered by the new
 * version.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(g_nextMeshId++) {}

SubMesh Mesh::GetSubMesh(int index) const {
    // With no sub-meshes listed, the whole index list acts as one under the mesh's own name,
    // whatever index was asked for.
    if (subMeshes.empty()) return SubMesh{name, 0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return SubMesh{};
    return subMeshes[index];
}

// The first match wins if names repeat. The implicit whole-mesh sub-mesh is not in the list, so
// its name is not found here.
int Mesh::SubMeshIndex(std::string_view slotName) const {
    for (size_t i = 0; i < subMeshes.size(); ++i)
        if (subMeshes[i].name == slotName) return static_cast<int>(i);
    return -1;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    // An incomplete triple at the end is ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise triangles face the viewer in our left-handed space.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // is what makes larger triangles weigh more in the sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = Vec::Normalized(n);
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

bool Mesh::Validate() const {
    size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) ||
        (!colors.empty() && colors.size() != n)) {
        Log::Error("[Mesh] '" + name + "': vertex arrays differ in length");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("[Mesh] '" + name + "': index count is not a multiple of 3");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= n) {
            Log::Error("[Mesh] '" + name + "': index " + std::to_string(i) + " out of range");
            return false;
        }
    for (const auto& s : subMeshes)
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) {
            Log::Error("[Mesh] '" + name + "': sub-mesh '" + s.name + "' runs past the indices");
            return false;
        }
    return true;
}

} // namespace engine
