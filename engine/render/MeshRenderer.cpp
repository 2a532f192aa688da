/*
 * Pairs a mesh with a list of materials, where entry i belongs to sub-mesh i, and hands the pairs
 * to the draw collector. owned_ runs parallel to materials_ and marks the entries that are this
 * renderer's own copies. Setting a material clears its mark; material() and materials() copy
 * unmarked entries before giving them out for editing. The two lists must keep the same length.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& o) : Renderer(o), mesh_(o.mesh_), materials_(o.materials_) {
    // A copied renderer shares the originals' materials, own copies included, until it
    // asks for its own.
    owned_.assign(materials_.size(), false);
}

MeshRenderer* MeshRenderer::AddTo(GameObject* object, MeshPtr mesh, SlotMaterials slots) {
    auto* r = object->AddComponent<MeshRenderer>();
    // The mesh goes first because SetMaterial looks the slot names up in it.
    r->SetMesh(std::move(mesh));
    for (const auto& [slot, m] : slots) r->SetMaterial(slot, m);
    return r;
}

// Materials stay as they are and match the new mesh by index, not by slot name.
void MeshRenderer::SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

MaterialPtr MeshRenderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

Material* MeshRenderer::material() {
    if (materials_.empty()) SetSharedMaterial(nullptr);
    if (!owned_[0]) {
        // The copy is made once; later calls return the same object until the slot is set again.
        // An empty slot gets a default material, which also makes it drawable.
        materials_[0] = materials_[0] ? std::make_shared<Material>(*materials_[0]) : std::make_shared<Material>();
        owned_[0] = true;
    }
    return materials_[0].get();
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> m) {
    materials_ = std::move(m);
    owned_.assign(materials_.size(), false);
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i]) {
            materials_[i] = materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>();
            owned_[i] = true;
        }
    return materials_;
}

bool MeshRenderer::SetMaterial(std::string_view slot, MaterialPtr m) {
    // Without a mesh, or with one that lists no sub-meshes, no name can match; SetSharedMaterial
    // still reaches entry 0.
    int index = mesh_ ? mesh_->SubMeshIndex(slot) : -1;
    if (index < 0) {
        Log::Warning("[MeshRenderer] '" + name() + "' has no material slot '" + std::string(slot) + "'");
        return false;
    }
    if (materials_.size() <= static_cast<size_t>(index)) {
        // Setting slot 2 on an empty list makes three entries; the first two stay null and are not
        // drawn until they are set.
        materials_.resize(index + 1);
        owned_.resize(index + 1, false);
    }
    materials_[index] = std::move(m);
    owned_[index] = false;
    return true;
}

MaterialPtr MeshRenderer::GetMaterial(std::string_view slot) const {
    int index = mesh_ ? mesh_->SubMeshIndex(slot) : -1;
    return index >= 0 && static_cast<size_t>(index) < materials_.size() ? materials_[index] : nullptr;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh_) return Bounds(transform()->position(), Vector3(0.0f));
    return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawCollector& out) const {
    if (!mesh_ || mesh_->indices.empty()) return;
    const glm::mat4& model = transform()->localToWorldMatrix();
    // The loop ends at the shorter of the two lists, so surplus materials are ignored.
    int n = mesh_->subMeshCount();
    // A slot without a material is not drawn.
    for (int i = 0; i < n && static_cast<size_t>(i) < materials_.size(); ++i) {
        const Material* m = materials_[i].get();
        if (!m) continue;
        out.AddMesh(*mesh_, i, *m, model, sortingOrder);
    }
}

} // namespace engine
