#pragma once
// A picture (a sprite) or a plain colour block in a UI rect.
//  - Simple: the sprite stretched over the rect (or fitted, with preserveAspect).
//  - Sliced: nine-slice by the sprite's border (pixels = canvas units), corners kept.
//  - Filled: only a part shows, by fillAmount 0..1: Horizontal from the left or right,
//    Vertical from the bottom or top, or Radial90 / Radial180 / Radial360 sweeping
//    clockwise (or not) from fillOrigin.
// Without a sprite it draws a plain block of `color`. Main thread only.
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// fillOrigin values per method.
namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum Radial180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
enum Radial360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };
} // namespace FillOrigin

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;  // Sliced: draw the middle

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1; NaN reads 0

    // sizeDelta = the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize();

    TexturePtr mainTexture() const override;
    void PopulateMesh(UiMesh& mesh, float scale) override;
    bool GetLayoutSizes(int axis, LayoutSizes& out) const override;
    uint64_t MeshSignature(float scale) const override;

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
