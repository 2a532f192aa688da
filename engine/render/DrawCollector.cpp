#include "engine/render/DrawCollector.h"

#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {
constexpr int kTransparentQueue = 2500;
}

void DrawCollector::AddMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& model,
                            int sortingOrder) {
    Vector3 center = Vector3(model * Vector4(mesh.bounds().center, 1.0f));
    meshes_.push_back(MeshEntry{&material, &mesh, subMesh, material.effectiveQueue(), sortingOrder,
                                out_->view.Depth(center), static_cast<uint32_t>(matrices_.size())});
    matrices_.push_back(model);
}

DynamicVertex* DrawCollector::AddTriangles(const Material& material, const Texture* texture, size_t vertexCount,
                                           float depth, int sortingOrder) {
    if (vertexCount == 0) return nullptr;
    if (!texture) texture = material.mainTexture.get();
    uint32_t first = static_cast<uint32_t>(dynVerts_.size());
    dynVerts_.resize(dynVerts_.size() + vertexCount);
    dyn_.push_back(DynEntry{&material, texture, material.effectiveQueue(), sortingOrder, depth, first,
                            static_cast<uint32_t>(vertexCount)});
    return &dynVerts_[first];
}

bool DrawCollector::Visible(const Renderer& r, const Frustum& frustum) const {
    const CameraView& v = out_->view;
    int layer = r.layer();
    if (!(v.camera->cullingMask & (1u << layer))) return false;
    Bounds b = r.bounds();
    float limit = v.camera->layerCullDistances[layer];
    if (limit > 0.0f && v.Depth(b.center) > limit) return false;
    // Far geometry is drawn displaced by the bend; grow its box so it is not culled.
    Vector2 bend = CurvedBend::MaxAbsOffset(b.min().z, b.max().z, v.position.z, v.bend);
    b.extents += Vector3(bend.x, bend.y, 0.0f);
    return frustum.Intersects(b);
}

void DrawCollector::Build(DrawList& out, const Camera& camera, std::span<Renderer* const> renderers,
                          std::span<LensFlare* const> flares, int frame) {
    out_ = &out;
    out.Clear();
    out.view = CameraView::Of(camera);
    out.clearFlags = camera.clearFlags;
    out.clearColor = camera.backgroundColor;
    meshes_.clear();
    dyn_.clear();
    matrices_.clear();
    dynVerts_.clear();

    Frustum frustum = Frustum::FromMatrix(out.view.viewProjection);
    for (Renderer* r : renderers) {
        if (!Visible(*r, frustum)) {
            ++out.culledRenderers;
            continue;
        }
        ++out.visibleRenderers;
        r->visibleFrame_ = frame;
        r->CollectDraws(*this);
    }
    for (LensFlare* f : flares)
        if (camera.cullingMask & (1u << f->layer())) f->CollectQuads(*this);
    Finish();
}

void DrawCollector::Finish() {
    DrawList& out = *out_;
    // Opaque meshes: one instanced draw per material, mesh and sub-mesh.
    std::vector<MeshEntry*> opaqueMeshes, transparentMeshes;
    for (auto& m : meshes_) (m.queue < kTransparentQueue ? opaqueMeshes : transparentMeshes).push_back(&m);
    std::sort(opaqueMeshes.begin(), opaqueMeshes.end(), [](const MeshEntry* a, const MeshEntry* b) {
        return std::tie(a->queue, a->material->shader, a->material, a->mesh, a->subMesh) <
               std::tie(b->queue, b->material->shader, b->material, b->mesh, b->subMesh);
    });
    for (const MeshEntry* m : opaqueMeshes) {
        DrawItem* last = out.opaque.empty() ? nullptr : &out.opaque.back();
        if (!last || last->kind != DrawItem::Kind::Mesh || last->material != m->material || last->mesh != m->mesh ||
            last->subMesh != m->subMesh || last->queue != m->queue) {
            DrawItem item;
            item.material = m->material;
            item.mesh = m->mesh;
            item.subMesh = m->subMesh;
            item.queue = m->queue;
            item.first = static_cast<uint32_t>(out.instances.size());
            out.opaque.push_back(item);
            last = &out.opaque.back();
        }
        out.instances.push_back(matrices_[m->matrix]);
        ++last->count;
    }

    // Opaque triangles: by material and picture.
    std::vector<DynEntry*> opaqueDyn, transparentDyn;
    for (auto& d : dyn_) (d.queue < kTransparentQueue ? opaqueDyn : transparentDyn).push_back(&d);
    std::sort(opaqueDyn.begin(), opaqueDyn.end(), [](const DynEntry* a, const DynEntry* b) {
        return std::tie(a->queue, a->material, a->texture) < std::tie(b->queue, b->material, b->texture);
    });
    auto appendDyn = [&](std::vector<DrawItem>& list, const DynEntry* d) {
        DrawItem* last = list.empty() ? nullptr : &list.back();
        if (!last || last->kind != DrawItem::Kind::Dynamic || last->material != d->material ||
            last->texture != d->texture || last->queue != d->queue ||
            last->first + last->count != out.vertices.size()) {
            DrawItem item;
            item.kind = DrawItem::Kind::Dynamic;
            item.material = d->material;
            item.texture = d->texture;
            item.queue = d->queue;
            item.sortingOrder = d->sortingOrder;
            item.depth = d->depth;
            item.first = static_cast<uint32_t>(out.vertices.size());
            list.push_back(item);
            last = &list.back();
        }
        out.vertices.insert(out.vertices.end(), dynVerts_.begin() + d->first, dynVerts_.begin() + d->first + d->count);
        last->count += d->count;
    };
    for (const DynEntry* d : opaqueDyn) appendDyn(out.opaque, d);
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.queue < b.queue; });

    // Transparent: back to front across meshes and triangles; neighbours that share
    // everything still merge.
    struct T {
        int queue, order;
        float depth;
        const MeshEntry* mesh;
        const DynEntry* dyn;
    };
    std::vector<T> t;
    t.reserve(transparentMeshes.size() + transparentDyn.size());
    for (auto* m : transparentMeshes) t.push_back(T{m->queue, m->sortingOrder, m->depth, m, nullptr});
    for (auto* d : transparentDyn) t.push_back(T{d->queue, d->sortingOrder, d->depth, nullptr, d});
    std::stable_sort(t.begin(), t.end(), [](const T& a, const T& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const T& e : t) {
        if (e.dyn) {
            appendDyn(out.transparent, e.dyn);
            continue;
        }
        const MeshEntry* m = e.mesh;
        DrawItem* last = out.transparent.empty() ? nullptr : &out.transparent.back();
        if (!last || last->kind != DrawItem::Kind::Mesh || last->material != m->material || last->mesh != m->mesh ||
            last->subMesh != m->subMesh || last->first + last->count != out.instances.size()) {
            DrawItem item;
            item.material = m->material;
            item.mesh = m->mesh;
            item.subMesh = m->subMesh;
            item.queue = m->queue;
            item.sortingOrder = m->sortingOrder;
            item.depth = m->depth;
            item.first = static_cast<uint32_t>(out.instances.size());
            out.transparent.push_back(item);
            last = &out.transparent.back();
        }
        out.instances.push_back(matrices_[m->matrix]);
        ++last->count;
    }
}

} // namespace engine
