#pragma once
// The point and spot lights one camera draws with: the ones nearest the camera, as
// many as the world shader takes, and for each draw the subset whose light can reach
// its world box (range, and a spot's cone), so a pixel loops only over lights that
// can add to it. A light left out of a draw's subset would have added exactly nothing
// there, so the picture is the same as with every light. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <span>

namespace engine {

class Light;

class LocalLights {
public:
    static constexpr int kMax = 8;  // the world shader's arrays
    static constexpr uint32_t kAll = (1u << kMax) - 1;

    // The lights with some intensity nearest `cameraPos` (by distance less range).
    void Choose(std::span<Light* const> lights, const Vector3& cameraPos);
    int count() const { return count_; }
    // Bit i set: light i can light some point of `box`.
    uint32_t Reaching(const Bounds& box) const;
    // The lights of `mask`, in order, as the shader's arrays take them; returns how many.
    int Gather(uint32_t mask, Vector4* posRange, Vector3* color, Vector4* spot) const;

private:
    // xyz position, w range; colour times intensity; xyz direction, w cosine of the
    // half angle (-2 for a point light).
    Vector4 posRange_[kMax];
    Vector3 color_[kMax];
    Vector4 spot_[kMax];
    int count_ = 0;
};

} // namespace engine
