#pragma once
// Assembles a Mesh from triangles and simple solids, slot by slot (each slot becomes a
// named sub-mesh, i.e. a material slot). Faces are given with the way they face
// (outward normal) and the builder orders their corners so they face that way; a
// transform set with SetTransform places what follows. The procedural models of the
// game (road, props, pickups, cars) are built with it. Not thread-bound.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // What follows goes into this slot (made on first use; can be returned to).
    void SetSlot(std::string_view slot);
    void SetColor(const Color& c) { color_ = c; }  // vertex colour of what follows
    void SetTransform(const glm::mat4& m);
    void ResetTransform() { SetTransform(glm::mat4(1.0f)); }

    // Corners in any order around the face; `outward` says which way it faces.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
              const Vector4& uv = Vector4(0, 0, 1, 1));
    // A quad with its own normal per corner (smooth shading across neighbours).
    void SmoothQuad(const Vector3 p[4], const Vector3 n[4], const Vector2 uv[4]);

    // Solids, centred on `center` in the current transform.
    void Box(const Vector3& center, const Vector3& size);
    // A box whose edges and corners are cut at 45 degrees by `bevel` metres.
    void RoundedBox(const Vector3& center, const Vector3& size, float bevel);
    // Axis is y; `segments` around.
    void Cylinder(const Vector3& center, float radius, float height, int segments, bool caps = true);
    // Like Cylinder with a different radius at the top (0 makes a cone).
    void Frustum(const Vector3& center, float bottomRadius, float topRadius, float height, int segments,
                 bool caps = true);
    // A ramp: full height at the back (-z), nothing at the front (+z).
    void Wedge(const Vector3& center, const Vector3& size);
    void Sphere(const Vector3& center, float radius, int rings, int segments);
    // A flat rectangle facing up (+y) in x-z, cut into divX x divZ cells (so the
    // curved-world bend, applied per vertex, stays smooth across it).
    void Plane(const Vector3& center, float sizeX, float sizeZ, const Vector4& uv = Vector4(0, 0, 1, 1), int divX = 1,
               int divZ = 1);

    MeshPtr Build();

private:
    struct Slot {
        std::string name;
        std::vector<uint32_t> indices;
    };
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv);

    std::string name_;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Slot> slots_;
    size_t slot_ = 0;
    Color color_ = Color::white;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
};

} // namespace engine
