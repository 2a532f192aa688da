/*
 * Gathers draws into scratch arrays first and batches them afterwards. Build sets the view, then
 * visible renderers and flares call back into the Add methods; Finish splits the entries by queue,
 * sorts them and copies matrices and vertices into the output in final draw order. That copying in
 * sorted order is what makes neighbouring entries contiguous, so one item can cover them with a
 * first index and a count.
 */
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

// Depth is taken at the centre of the world box. The entry stores an index into matrices_ rather
// than a pointer, because the array may reallocate as more meshes arrive.
void DrawCollector::AddMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& model,
                            int sortingOrder) {
    Bounds world = mesh.bounds().Transformed(model);
    meshes_.push_back(MeshEntry{&material, &mesh, subMesh, material.effectiveQueue(), sortingOrder,
                                out_->view.Depth(world.center), world, static_cast<uint32_t>(matrices_.size())});
    matrices_.push_back(model);
}

// The caller fills the returned vertices itself, and must do so before the next AddTriangles call,
// whose resize may move the array. Null comes back for a count of zero.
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
    // Measured at the box centre: with a limit of 100, an object centred at depth 120 is dropped
    // even if its near side is at 90.
    if (limit > 0.0f && v.Depth(b.center) > limit) return false;
    // Far geometry is drawn displaced by the bend; grow its box so it is not culled.
    Vector2 bend = CurvedBend::MaxAbsOffset(b.min().z, b.max().z, v.position.z, v.bend);
    // Extents grow on both sides although the bend shifts one way, so the test may keep a little
    // too much but does not lose bent geometry.
    b.extents += Vector3(bend.x, bend.y, 0.0f);
    return frustum.Intersects(b);
}

void DrawCollector::Build(DrawList& out, const Camera& camera, std::span<Renderer* const> renderers,
                          std::span<LensFlare* const> flares, int frame) {
    out_ = &out;
    out.Clear();
    // Must be set before the loops below: Visible and AddMesh both read the view through out_.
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
        // Stamped on visible renderers alone, and before CollectDraws, so a culled one keeps its
        // earlier frame number.
        r->visibleFrame_ = frame;
        r->CollectDraws(*this);
    }
    // Flares get just the layer test here, with no distance or frustum check.
    for (LensFlare* f : flares)
        if (camera.cullingMask & (1u << f->layer())) f->CollectQuads(*this);
    Finish();
}

// Extends the last item of `list` when it draws the same thing and its range ends where
// this one starts; otherwise starts a new item.
void DrawCollector::AppendMesh(std::vector<DrawItem>& list, const MeshEntry& m) {
    DrawList& out = *out_;
    DrawItem* last = list.empty() ? nullptr : &list.back();
    // The range check matters because an item can describe one unbroken run: first 4 and count 3
    // can grow only if the next instance lands at index 7.
    if (!last || last->kind != DrawItem::Kind::Mesh || last->material != m.material || last->mesh != m.mesh ||
        last->subMesh != m.subMesh || last->queue != m.queue || last->first + last->count != out.instances.size()) {
        DrawItem item;
        item.material = m.material;
        item.mesh = m.mesh;
        item.subMesh = m.subMesh;
        item.queue = m.queue;
        item.sortingOrder = m.sortingOrder;
        item.depth = m.depth;
        item.bounds = m.bounds;
        item.first = static_cast<uint32_t>(out.instances.size());
        list.push_back(item);
        last = &list.back();
    } else {
        // A merged item covers all its instances with one box, while its depth and sorting order
        // stay those of the first entry.
        last->bounds.Encapsulate(m.bounds);
    }
    out.instances.push_back(matrices_[m.matrix]);
    ++last->count;
}

// Same merging as AppendMesh, but ranges count vertices and the texture takes part in the match,
// so sprites with different pictures stay separate.
void DrawCollector::AppendDynamic(std::vector<DrawItem>& list, const DynEntry& d) {
    DrawList& out = *out_;
    DrawItem* last = list.empty() ? nullptr : &list.back();
    if (!last || last->kind != DrawItem::Kind::Dynamic || last->material != d.material || last->texture != d.texture ||
        last->queue != d.queue || last->first + last->count != out.vertices.size()) {
        DrawItem item;
        item.kind = DrawItem::Kind::Dynamic;
        item.material = d.material;
        item.texture = d.texture;
        item.queue = d.queue;
        item.sortingOrder = d.sortingOrder;
        item.depth = d.depth;
        item.first = static_cast<uint32_t>(out.vertices.size());
        list.push_back(item);
        last = &list.back();
    }
    out.vertices.insert(out.vertices.end(), dynVerts_.begin() + d.first, dynVerts_.begin() + d.first + d.count);
    last->count += d.count;
}

void DrawCollector::Finish() {
    DrawList& out = *out_;
    // Opaque: sorted so each material, mesh and sub-mesh becomes one instanced draw,
    // and camera-facing triangles one draw per material and picture.
    opaqueMeshes_.clear();
    transparentMeshes_.clear();
    // Pointers into meshes_ are fine here because nothing is added to it during Finish; the same
    // holds for dyn_ below.
    for (auto& m : meshes_) (m.queue < kTransparentQueue ? opaqueMeshes_ : transparentMeshes_).push_back(&m);
    // Past the queue, the keys are compared to bring equal ones together; the order between
    // different materials or meshes carries no meaning. Shader comes before material so that
    // materials sharing a shader end up adjacent.
    std::sort(opaqueMeshes_.begin(), opaqueMeshes_.end(), [](const MeshEntry* a, const MeshEntry* b) {
        return std::tie(a->queue, a->material->shader, a->material, a->mesh, a->subMesh) <
               std::tie(b->queue, b->material->shader, b->material, b->mesh, b->subMesh);
    });
    for (const MeshEntry* m : opaqueMeshes_) AppendMesh(out.opaque, *m);

    opaqueDyn_.clear();
    transparentDyn_.clear();
    for (auto& d : dyn_) (d.queue < kTransparentQueue ? opaqueDyn_ : transparentDyn_).push_back(&d);
    std::sort(opaqueDyn_.begin(), opaqueDyn_.end(), [](const DynEntry* a, const DynEntry* b) {
        return std::tie(a->queue, a->material, a->texture) < std::tie(b->queue, b->material, b->texture);
    });
    for (const DynEntry* d : opaqueDyn_) AppendDynamic(out.opaque, *d);
    // Meshes were appended before triangles, so the two runs must be interleaved by queue: meshes
    // at 2000 and 2450 plus triangles at 2000 become mesh, triangles, mesh. Being stable, it keeps
    // the batching order within a queue. Only items move; their ranges still point at the same
    // data.
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.queue < b.queue; });

    // Transparent: back to front across meshes and triangles; neighbours that share
    // everything still merge.
    sorted_.clear();
    for (auto* m : transparentMeshes_) sorted_.push_back(Sorted{m->queue, m->sortingOrder, m->depth, m, nullptr});
    for (auto* d : transparentDyn_) sorted_.push_back(Sorted{d->queue, d->sortingOrder, d->depth, nullptr, d});
    // Queue outranks sorting order, which outranks depth, so a higher sorting order draws later
    // even when farther away. Full ties keep insertion order, meshes before triangles, which
    // avoids flicker between frames that add the same things.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const Sorted& e : sorted_) {
        if (e.dyn)
            AppendDynamic(out.transparent, *e.dyn);
        else
            AppendMesh(out.transparent, *e.mesh);
    }

    // The lights a draw takes are those that reach its box where it is drawn, bent.
    for (auto* list : {&out.opaque, &out.transparent})
        for (DrawItem& item : *list) {
            // Triangle items never had their bounds filled in. Meshes are widened here, after
            // merging, so the bend is computed once from the full depth range of the batch.
            if (item.kind != DrawItem::Kind::Mesh) continue;
            Vector2 bend = CurvedBend::MaxAbsOffset(item.bounds.min().z, item.bounds.max().z, out.view.position.z,
                                                    out.view.bend);
            item.bounds.extents += Vector3(bend.x, bend.y, 0.0f);
        }
}

} // namespace engine
