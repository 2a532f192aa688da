#pragma once
// What one camera draws in one frame, ready for a backend: batched mesh instances and
// camera-facing triangles in queue order, plus screen-space quads (lens flares). Built
// by DrawCollector without touching GL, so headless runs and tests can inspect culling
// and batching. Pointers into materials, meshes and textures stay valid for the frame.
#include "engine/core/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedBend.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

struct CameraView {
    const Camera* camera = nullptr;
    Vector3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Rect pixelRect;  // window pixels, bottom-left origin
    CurvedBend::Params bend;

    static CameraView Of(const Camera& camera);
    float Depth(const Vector3& world) const { return glm::dot(world - position, forward); }
};

struct DynamicVertex {
    Vector3 position;  // world
    Vector2 uv;
    uint32_t color;    // RGBA8, r in the lowest byte
};
uint32_t PackColor(const Color& c);
// Two triangles (6 vertices) for a quad given clockwise from the bottom-left corner;
// uv = (left u, top v, right u, bottom v).
void WriteQuad(DynamicVertex* out, const Vector3& bottomLeft, const Vector3& topLeft, const Vector3& topRight,
               const Vector3& bottomRight, const Vector4& uv, uint32_t color);

struct DrawItem {
    enum class Kind : uint8_t { Mesh, Dynamic };
    Kind kind = Kind::Mesh;
    const Material* material = nullptr;
    const Texture* texture = nullptr;  // Dynamic: the picture (sprites), else the material's
    const Mesh* mesh = nullptr;        // Mesh
    int subMesh = 0;                   // Mesh
    uint32_t first = 0;                // Mesh: first instance; Dynamic: first vertex
    uint32_t count = 0;                // instances or vertices
    int queue = 2000;
    int sortingOrder = 0;
    float depth = 0.0f;                // along the view, for transparent ordering
    Bounds bounds;                     // Mesh: world box of every instance, grown by the bend
};

struct ScreenQuad {
    Vector2 min{0.0f}, max{0.0f};  // window pixels, bottom-left origin
    Vector4 uv{0, 0, 1, 1};        // left u, top v, right u, bottom v
    Color color = Color::white;
    const Texture* texture = nullptr;
    bool additive = true;
};

struct DrawList {
    CameraView view;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor;
    std::vector<glm::mat4> instances;
    std::vector<DynamicVertex> vertices;
    std::vector<DrawItem> opaque;       // queue < 2500, batched by material and mesh
    std::vector<DrawItem> transparent;  // queue >= 2500, back to front
    std::vector<ScreenQuad> overlay;    // drawn last, in order

    int visibleRenderers = 0;
    int culledRenderers = 0;
    size_t drawCount() const { return opaque.size() + transparent.size(); }
    void Clear();
};

} // namespace engine
