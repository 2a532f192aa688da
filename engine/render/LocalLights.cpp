/*
 * Picks a camera's local lights, then narrows them down per draw. Choose has to run first: it
 * copies the lights' values into parallel arrays, and a light's place there is also its bit in the
 * mask. Reaching tests a box against those arrays and returns such a mask, which Gather turns into
 * packed arrays for the shader.
 */
#include "engine/render/LocalLights.h"

#include "engine/core/Transform.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kConsidered = 64;
// Lower than any cosine, so one comparison with -1.5 tells a point light from a spot.
constexpr float kPointLight = -2.0f;
} // namespace

void LocalLights::Choose(std::span<Light* const> lights, const Vector3& cameraPos) {
    struct Near {
        float dist;
        const Light* light;
    };
    Near near[kConsidered];
    int n = 0;
    for (const Light* l : lights) {
        if (!(l->intensity > 0.0f) || l->type == LightType::Directional) continue;
        if (n == kConsidered) break;
        // A light 30 away with range 25 ranks at 5, ahead of one 10 away with range 2, which ranks
        // at 8.
        near[n++] = Near{Vec::Distance(l->transform()->position(), cameraPos) - l->range, l};
    }
    std::sort(near, near + n, [](const Near& a, const Near& b) { return a.dist < b.dist; });
    count_ = std::min(n, kMax);
    for (int i = 0; i < count_; ++i) {
        const Light* l = near[i].light;
        posRange_[i] = Vector4(l->transform()->position(), std::max(l->range, 1e-3f));
        color_[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        // spotAngle is the full cone: 90 degrees is halved to 45 and stored as a cosine of about
        // 0.71.
        spot_[i] = l->type == LightType::Spot
                       ? Vector4(l->direction(),
                                 std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad))
                       : Vector4(0, 0, 1, kPointLight);
    }
}

uint32_t LocalLights::Reaching(const Bounds& box) const {
    uint32_t mask = 0;
    const Vector3 lo = box.min(), hi = box.max();
    const float radius = glm::length(box.extents);
    for (int i = 0; i < count_; ++i) {
        const Vector3 p(posRange_[i]);
        const float range = posRange_[i].w;
        // Past its range a light adds nothing.
        const Vector3 d = p - glm::clamp(p, lo, hi);
        if (glm::dot(d, d) >= range * range) continue;
        if (spot_[i].w > -1.5f) {
            // Outside a spot's cone it adds nothing either: the box's bounding sphere
            // against the cone, measured to the cone's side line, which is never farther
            // than the cone itself.
            const Vector3 v = box.center - p;
            const float along = glm::dot(v, Vector3(spot_[i]));
            const float cosA = spot_[i].w, sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
            const float across = std::sqrt(std::max(0.0f, glm::dot(v, v) - along * along));
            // The first test is the signed distance from the sphere's centre to the side line: at
            // half angle 45, a centre 10 across and 0 along lies about 7.1 outside, so a box of
            // radius 5 is skipped. The second drops spheres wholly behind the light.
            if (cosA * across - along * sinA > radius || along < -radius) continue;
        }
        mask |= 1u << i;
    }
    return mask;
}

int LocalLights::Gather(uint32_t mask, Vector4* posRange, Vector3* color, Vector4* spot) const {
    int n = 0;
    for (int i = 0; i < count_; ++i) {
        // Mask 5 packs lights 0 and 2 into places 0 and 1, so the result no longer lines up with
        // mask bits.
        if (!(mask & (1u << i))) continue;
        posRange[n] = posRange_[i];
        color[n] = color_[i];
        spot[n++] = spot_[i];
    }
    return n;
}

} // namespace engine
