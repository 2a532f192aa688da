/*
 * Collects vertices in shared arrays and indices in per-slot lists, then joins them into one mesh.
 * The solids are broken down into Triangle, Quad and SmoothQuad, which settle the winding and pass
 * their corners to Vertex. Vertex applies the transform and colour current at that moment, so
 * SetTransform, SetColor and SetSlot affect only what is added after them. Build moves the arrays
 * out and leaves the builder as new.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A slot exists from the start, so shapes can be added before any SetSlot call.
MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) { slots_.push_back(Slot{"main", {}}); }

void MeshBuilder::SetSlot(std::string_view slot) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == slot) {
            slot_ = i;
            return;
        }
    // The unnamed first slot is taken over when nothing went into it.
    if (slots_.size() == 1 && slots_[0].indices.empty()) {
        slots_[0].name = std::string(slot);
        slot_ = 0;
        return;
    }
    slots_.push_back(Slot{std::string(slot), {}});
    // The current slot is kept as an index because push_back may move the slots in memory.
    slot_ = slots_.size() - 1;
}

void MeshBuilder::SetTransform(const glm::mat4& m) {
    transform_ = m;
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // normal (1, 1, 0) turns to the direction of (0.5, 1, 0). The matrix must be invertible, so no
    // axis may be scaled to zero.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
}

uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    // Each call adds a new vertex, even at a position already used, so neighbouring faces can keep
    // different normals and hard edges.
    vertices_.push_back(Vector3(transform_ * Vector4(p, 1.0f)));
    normals_.push_back(Vec::Normalized(normalMatrix_ * n));
    uv_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    Vector3 n = Vec::Normalized(outward);
    // Clockwise seen from the side the face looks to.
    bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0.0f;
    uint32_t ia = Vertex(a, n, {0, 1}), ib = Vertex(flip ? c : b, n, {0.5f, 0}), ic = Vertex(flip ? b : c, n, {1, 1});
    auto& idx = slots_[slot_].indices;
    idx.insert(idx.end(), {ia, ib, ic});
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
                       const Vector4& uv) {
    Vector3 n = Vec::Normalized(outward);
    Vector3 p[4] = {a, b, c, d};
    // uv holds left, top, right, bottom as x, y, z, w, so corner a takes the left bottom and c the
    // right top.
    Vector2 t[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) {
        // Exchanging the second and fourth corners reverses the winding but keeps the a-c
        // diagonal. The texture coordinates move along, so each corner keeps its own part of the
        // image.
        std::swap(p[1], p[3]);
        std::swap(t[1], t[3]);
    }
    uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = Vertex(p[k], n, t[k]);
    auto& idx = slots_[slot_].indices;
    idx.insert(idx.end(), {i[0], i[1], i[2], i[0], i[2], i[3]});
}

void MeshBuilder::SmoothQuad(const Vector3 p[4], const Vector3 n[4], const Vector2 uv[4]) {
    int order[4] = {0, 1, 2, 3};
    // No outward direction is passed in, so the sum of the corner normals stands in for it. The
    // winding is judged from the first three corners, which therefore must not coincide or lie on
    // one line.
    Vector3 avg = n[0] + n[1] + n[2] + n[3];
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), avg) < 0.0f) std::swap(order[1], order[3]);
    uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = Vertex(p[order[k]], n[order[k]], uv[order[k]]);
    auto& idx = slots_[slot_].indices;
    idx.insert(idx.end(), {i[0], i[1], i[2], i[0], i[2], i[3]});
}

void MeshBuilder::Box(const Vector3& c, const Vector3& size) { RoundedBox(c, size, 0.0f); }

void MeshBuilder::RoundedBox(const Vector3& c, const Vector3& size, float bevel) {
    Vector3 h = glm::abs(size) * 0.5f;
    // The cut stays below the smallest half size, so some flat face remains: size (2, 1, 4) limits
    // it to 0.475.
    float r = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
    Vector3 in = h - Vector3(r);  // the flat part of each face
    auto axis = [](int a) {
        Vector3 v(0.0f);
        v[a] = 1.0f;
        return v;
    };
    for (int a = 0; a < 3; ++a) {
        // Taking the next axis in turn as b pairs x-y, y-z and z-x once each, so the edge loop
        // below makes each of the 12 edges exactly once.
        int b = (a + 1) % 3, d = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            // Face
            auto P = [&](float u, float v) {
                Vector3 p(0.0f);
                p[a] = s * h[a];
                p[b] = u * in[b];
                p[d] = v * in[d];
                return c + p;
            };
            Quad(P(-1, -1), P(-1, 1), P(1, 1), P(1, -1), axis(a) * s);
            if (r <= 0.0f) continue;
            // Edges between face a and face b (both signs of b), running along d.
            for (float t : {-1.0f, 1.0f}) {
                // One side of the strip lies on face a, the other on face b. With half size 1 and
                // bevel 0.2, the edge between +x and +y runs from (1, 0.8) to (0.8, 1), exactly
                // meeting both flat faces.
                auto E = [&](bool onA, float v) {
                    Vector3 p(0.0f);
                    p[a] = s * (onA ? h[a] : in[a]);
                    p[b] = t * (onA ? in[b] : h[b]);
                    p[d] = v * in[d];
                    return c + p;
                };
                Quad(E(true, -1), E(true, 1), E(false, 1), E(false, -1), axis(a) * s + axis(b) * t);
            }
        }
    }
    if (r <= 0.0f) return;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                Vector3 s(sx, sy, sz);
                // Each of the eight corners is closed by one triangle between the nearest corners
                // of its three flat faces.
                Triangle(c + s * Vector3(h.x, in.y, in.z), c + s * Vector3(in.x, h.y, in.z),
                         c + s * Vector3(in.x, in.y, h.z), s);
            }
}

void MeshBuilder::Cylinder(const Vector3& c, float radius, float height, int segments, bool caps) {
    Frustum(c, radius, radius, height, segments, caps);
}

void MeshBuilder::Frustum(const Vector3& c, float r0, float r1, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // From radius 1 to 0.5 over height 2 this is 0.25, and the side normal (1, 0.25) is
    // perpendicular to the side line (-0.5, 2). A height of zero or less skips the division.
    float slope = height > 0 ? (r0 - r1) / height : 0.0f;  // the side leans in by this per metre
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * Mathf::PI * i / segments, a1 = 2.0f * Mathf::PI * (i + 1) / segments;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // Bottom, top, top, bottom, matching the order of n and uv below.
        Vector3 p[4] = {c + d0 * r0 + Vector3(0, y0, 0), c + d0 * r1 + Vector3(0, y1, 0),
                        c + d1 * r1 + Vector3(0, y1, 0), c + d1 * r0 + Vector3(0, y0, 0)};
        Vector3 n0 = Vec::Normalized(d0 + Vector3(0, slope, 0)), n1 = Vec::Normalized(d1 + Vector3(0, slope, 0));
        Vector3 n[4] = {n0, n0, n1, n1};
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        Vector2 uv[4] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
        if (r1 <= 0.0f) {
            // At a cone's tip p[1] and p[2] coincide, which would leave SmoothQuad without a
            // winding to judge. The single triangle takes the mean of its two side normals and is
            // shaded flat.
            Triangle(p[0], p[1], p[3], n0 + n1);
        } else {
            SmoothQuad(p, n, uv);
        }
        if (caps) {
            // The caps are fans around the axis with vertices of their own, so their flat normals
            // do not mix with the side's.
            Triangle(c + Vector3(0, y0, 0), p[0], p[3], Vector3(0, -1, 0));
            if (r1 > 0.0f) Triangle(c + Vector3(0, y1, 0), p[1], p[2], Vector3(0, 1, 0));
        }
    }
}

void MeshBuilder::Wedge(const Vector3& c, const Vector3& size) {
    Vector3 h = glm::abs(size) * 0.5f;
    Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    Vector3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    Quad(c + bl, c + br, c + fr, c + fl, Vector3(0, -1, 0));
    Quad(c + bl, c + tl, c + tr, c + br, Vector3(0, 0, -1));
    // The slope falls by size.y over size.z, so its direction is (0, -size.y, size.z) and this
    // vector is perpendicular to it: height 1 and depth 2 give (0, 2, 1).
    Quad(c + tl, c + fl, c + fr, c + tr, Vector3(0, size.z, size.y));
    Triangle(c + bl, c + tl, c + fl, Vector3(-1, 0, 0));
    Triangle(c + br, c + tr, c + fr, Vector3(1, 0, 0));
}

void MeshBuilder::Sphere(const Vector3& c, float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto P = [&](int ring, int seg) {
        // Ring 0 is the top pole and ring `rings` the bottom one. The points lie on a unit sphere,
        // so they serve both as normals and, scaled by the radius, as positions.
        float phi = Mathf::PI * ring / rings, theta = 2.0f * Mathf::PI * seg / segments;
        return Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 n[4] = {P(r + 1, s), P(r, s), P(r, s + 1), P(r + 1, s + 1)};
            Vector3 p[4];
            for (int k = 0; k < 4; ++k) p[k] = c + n[k] * radius;
            Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            // In the first and last rings two corners meet at the pole, so those cells become flat
            // triangles; the rings between them are smooth.
            if (r == 0)
                Triangle(p[1], p[0], p[3], n[0] + n[3]);
            else if (r == rings - 1)
                Triangle(p[0], p[1], p[2], n[1] + n[2]);
            else
                SmoothQuad(p, n, uv);
        }
}

void MeshBuilder::Plane(const Vector3& c, float sx, float sz, const Vector4& uv, int divX, int divZ) {
    divX = std::max(divX, 1);
    divZ = std::max(divZ, 1);
    Vector3 origin = c - Vector3(sx * 0.5f, 0, sz * 0.5f);
    for (int i = 0; i < divX; ++i)
        for (int j = 0; j < divZ; ++j) {
            // sx and sz are divided by below, so neither may be zero. With the default uv and divZ
            // 2, the first cell in z runs from v 1 at its near edge to 0.5 at its far edge.
            float x0 = sx * i / divX, x1 = sx * (i + 1) / divX, z0 = sz * j / divZ, z1 = sz * (j + 1) / divZ;
            // uv runs left to right in x and bottom (v = w) to top (v = y) in z.
            Vector4 cell(Mathf::LerpUnclamped(uv.x, uv.z, x0 / sx), Mathf::LerpUnclamped(uv.w, uv.y, z1 / sz),
                         Mathf::LerpUnclamped(uv.x, uv.z, x1 / sx), Mathf::LerpUnclamped(uv.w, uv.y, z0 / sz));
            Quad(origin + Vector3(x0, 0, z0), origin + Vector3(x0, 0, z1), origin + Vector3(x1, 0, z1),
                 origin + Vector3(x1, 0, z0), Vector3(0, 1, 0), cell);
        }
}

// The builder can be used again afterwards, but only its name survives: slots, colour and
// transform return to their starting values.
MeshPtr MeshBuilder::Build() {
    auto mesh = std::make_shared<Mesh>(name_);
    mesh->vertices = std::move(vertices_);
    mesh->normals = std::move(normals_);
    mesh->uv = std::move(uv_);
    mesh->colors = std::move(colors_);
    for (auto& s : slots_) {
        // Unused slots leave no sub-mesh, so sub-mesh numbers can differ from the order in which
        // slots were made.
        if (s.indices.empty()) continue;
        // The start is read before the slot's indices are appended: after a slot of 6 indices the
        // next one starts at 6. The values need no shift, since all slots index the same vertex
        // arrays.
        SubMesh sm{s.name, static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(s.indices.size())};
        mesh->indices.insert(mesh->indices.end(), s.indices.begin(), s.indices.end());
        mesh->subMeshes.push_back(sm);
    }
    mesh->MarkChanged();
    *this = MeshBuilder(name_);
    return mesh;
}

} // namespace engine
