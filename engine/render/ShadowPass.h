#pragma once
// The sun's shadow map: the shadow casters (materials with castShadows, the cars) near
// a camera drawn from the sun into a depth texture that lit surfaces then look up. Its
// size comes from the quality preset; size 0 turns it off, and the lit shader then skips
// the lookup. The map covers a square of the ground around a point ahead of the
// camera and moves in whole texels, so the edges of shadows do not crawl as it follows.
// Main thread, context current.
#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <span>

namespace engine {

class GpuCache;
class Light;

class ShadowPass {
public:
    static constexpr int kUnit = 1;          // texture unit the lit program reads the map from
    static constexpr float kRadius = 16.0f;  // m of ground covered either side of its centre
    static constexpr float kAhead = 10.0f;   // m ahead of the camera the centre sits

    explicit ShadowPass(const GlApi& gl);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool Init();
    // Draws the casters of `list` into a map of size x size texels; off (false) for size
    // 0, no sun or no caster. The caller rebinds its own target afterwards.
    bool Render(const DrawList& list, const Light* sun, int size, GpuCache& cache, GLuint instanceVbo);
    bool active() const { return active_; }
    // World position to map coordinates (x, y in 0..1, z the depth to compare).
    const glm::mat4& matrix() const { return matrix_; }
    GLuint texture() const { return depthTex_; }
    int drawCalls() const { return drawCalls_; }

    // The light's view and projection for a map of `size` texels centred ahead of `view`.
    static glm::mat4 LightViewProjection(const CameraView& view, const Vector3& sunDirection, int size);

private:
    void EnsureMap(int size);

    const GlApi& gl_;
    ShaderProgram program_;
    GLuint fbo_ = 0, depthTex_ = 0;
    int size_ = 0;
    bool active_ = false;
    int drawCalls_ = 0;
    glm::mat4 matrix_{1.0f};
};

} // namespace engine
