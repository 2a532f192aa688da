#pragma once
// Base of everything a canvas draws: a colour, a texture and a mesh in its rect's own
// space, and whether pointers hit it (raycastTarget). The colour a graphic is drawn in
// is color x tint x the canvas groups' alpha; `tint` belongs to the selectable
// transitions (CrossFadeColor), so code that sets `color` and a button's highlight do
// not fight. Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Graphic : public Component, public ILayoutElement {
public:
    using KindOwner = Graphic;
    static constexpr uint32_t kOwnKind = ComponentKind::Graphic;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind | ComponentKind::LayoutSource;

    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return RectTransform::Of(transform()); }

    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // Eases the tint to `target` (alpha too unless !useAlpha) in `duration` seconds;
    // 0 sets it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    virtual TexturePtr mainTexture() const;
    // Fills `mesh` (appending) in rect space; `scale` is screen pixels per canvas unit.
    virtual void PopulateMesh(UiMesh& mesh, float scale);
    // Does a point in rect space hit this graphic?
    virtual bool RaycastLocal(Vector2 local) const;
    // A hash of everything PopulateMesh and mainTexture read besides the colours, or 0
    // when the graphic cannot tell (then it is always rebuilt).
    virtual uint64_t MeshSignature(float /*scale*/) const { return 0; }

    bool GetLayoutSizes(int, LayoutSizes&) const override { return false; }

private:
    Color tint_ = Color::white;
    Tween fade_;
};

} // namespace engine
