#pragma once
// A polyline drawn as a flat ribbon that faces the camera, with widths and colours
// blended from start to end. Points are in world space, or in the object's space when
// useWorldSpace is off. Main thread only.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    bool useWorldSpace = true;
    bool loop = false;  // joins the last point to the first
    float startWidth = 0.1f, endWidth = 0.1f;  // m
    Color startColor = Color::white, endColor = Color::white;
    MaterialPtr material;  // none: the shared sprite material

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);  // new points start at the origin
    void SetPosition(int index, const Vector3& p);  // ignored out of range
    Vector3 GetPosition(int index) const;          // origin out of range
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& positions() const { return positions_; }

    Bounds bounds() const override;
    void CollectDraws(DrawCollector& out) const override;

private:
    Vector3 WorldPoint(int i) const;
    std::vector<Vector3> positions_;
};

} // namespace engine
