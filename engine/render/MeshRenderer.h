#pragma once
// Draws a Mesh with one material per sub-mesh. Each sub-mesh is a named material slot
// (the mesh's sub-mesh names: "paint", "glass", "rim", ...), so a car's paint can be
// swapped by slot name. Materials are shared by default; material()/materials() give
// this renderer its own copies on first use (the familiar engine's rule), after which
// edits touch this renderer only. Main thread only.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);

    using SlotMaterials = std::initializer_list<std::pair<std::string_view, MaterialPtr>>;
    // Adds a renderer of `mesh` to `object` with a material per named slot.
    static MeshRenderer* AddTo(GameObject* object, MeshPtr mesh, SlotMaterials slots);

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh);

    // Slot 0.
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr m);
    // Slot 0 as this renderer's own copy (made from the shared one on first use).
    Material* material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> m);
    // Every slot as this renderer's own copy.
    const std::vector<MaterialPtr>& materials();

    // By slot name; false (and a warning) when the mesh has no such slot.
    bool SetMaterial(std::string_view slot, MaterialPtr m);
    MaterialPtr GetMaterial(std::string_view slot) const;

    Bounds bounds() const override;
    void CollectDraws(DrawCollector& out) const override;

private:
    MeshPtr mesh_;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // per slot: the material is this renderer's own copy
};

} // namespace engine
