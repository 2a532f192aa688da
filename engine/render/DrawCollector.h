#pragma once
// Builds a camera's DrawList: culls the registered renderers (layer mask, per-layer
// cull distance, view volume grown by the curved-world bend), lets each visible one add
// its draws, then sorts opaque draws by material and mesh so repeated meshes become
// one instanced draw, and transparent draws back to front. Main thread only.
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"

#include <span>
#include <vector>

namespace engine {

class Renderer;
class LensFlare;

class DrawCollector {
public:
    const CameraView& view() const { return out_->view; }

    // For renderers.
    void AddMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& model, int sortingOrder);
    // Room for `vertexCount` world-space triangle vertices (a multiple of 3), drawn
    // with `material` and `texture` (null: the material's own).
    DynamicVertex* AddTriangles(const Material& material, const Texture* texture, size_t vertexCount, float depth,
                                int sortingOrder);
    void AddScreenQuad(const ScreenQuad& quad) { out_->overlay.push_back(quad); }

    // The whole pass into `out`: cull, collect, batch. The collector keeps its scratch
    // space between calls, so a steady scene allocates nothing per frame.
    void Build(DrawList& out, const Camera& camera, std::span<Renderer* const> renderers, std::span<LensFlare* const> flares,
               int frame);

private:
    struct MeshEntry {
        const Material* material;
        const Mesh* mesh;
        int subMesh;
        int queue;
        int sortingOrder;
        float depth;
        Bounds bounds;    // world
        uint32_t matrix;  // index into matrices_
    };
    struct DynEntry {
        const Material* material;
        const Texture* texture;
        int queue;
        int sortingOrder;
        float depth;
        uint32_t first, count;  // in dynVerts_
    };
    struct Sorted {
        int queue, order;
        float depth;
        const MeshEntry* mesh;
        const DynEntry* dyn;
    };
    bool Visible(const Renderer& r, const Frustum& frustum) const;
    void Finish();
    void AppendMesh(std::vector<DrawItem>& list, const MeshEntry& m);
    void AppendDynamic(std::vector<DrawItem>& list, const DynEntry& d);

    DrawList* out_ = nullptr;
    std::vector<MeshEntry> meshes_;
    std::vector<DynEntry> dyn_;
    std::vector<glm::mat4> matrices_;
    std::vector<DynamicVertex> dynVerts_;
    std::vector<MeshEntry*> opaqueMeshes_, transparentMeshes_;
    std::vector<DynEntry*> opaqueDyn_, transparentDyn_;
    std::vector<Sorted> sorted_;
};

} // namespace engine
