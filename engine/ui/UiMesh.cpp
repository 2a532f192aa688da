/*
 * Appends quads to a mesh, reducing rectangles and triangles to one four-vertex, six-index form.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(bl);
    vertices.push_back(tl);
    vertices.push_back(tr);
    vertices.push_back(br);
    // Submit in UiSystem.cpp reads only the first of each six indices and takes four consecutive
    // vertices from there. With four vertices already present this adds 4, 5, 6, 6, 7, 4.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void UiMesh::AddRect(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, uint32_t color) {
    AddQuad({{min.x, min.y, 0}, {uv0.x, uv0.y}, color}, {{min.x, max.y, 0}, {uv0.x, uv1.y}, color},
            {{max.x, max.y, 0}, {uv1.x, uv1.y}, color}, {{max.x, min.y, 0}, {uv1.x, uv0.y}, color});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) { AddQuad(a, b, c, c); }

} // namespace engine
