/*
 * Draws the opaque list's shadow casters into a depth-only target and keeps the matrix that turns
 * world positions into lookups in it. Init() must have succeeded, or Render() returns false at
 * once. Render() sizes the target, builds the light's projection, draws the casters and sets
 * active_ last. After a false return the matrix and texture of an earlier call are still in place,
 * so active() has to be checked before either is used.
 */
#include "engine/render/ShadowPass.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GpuCache.h"
#include "engine/render/InstancedDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

ShadowPass::ShadowPass(const GlApi& gl) : gl_(gl), program_(gl) {}

// The GL context must still be current here; program_ is destroyed after this body.
ShadowPass::~ShadowPass() {
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (depthTex_) gl_.DeleteTextures(1, &depthTex_);
}

bool ShadowPass::Init() {
    if (!program_.Build("shadow", BuiltinShaders::kWorldVertex, BuiltinShaders::kShadowFragment)) {
        Log::Error("[ShadowPass] the depth program did not build; no sun shadows");
        return false;
    }
    return true;
}

// Remakes the texture and framebuffer only when the size changes, so a steady preset costs one
// comparison per call. It leaves framebuffer 0 bound after a rebuild, which is why Render() binds
// fbo_ itself.
void ShadowPass::EnsureMap(int size) {
    if (size == size_ && fbo_) return;
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (depthTex_) gl_.DeleteTextures(1, &depthTex_);
    gl_.GenTextures(1, &depthTex_);
    gl_.BindTexture(GL_TEXTURE_2D, depthTex_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // One comparison per lookup: four blended taps cost a software rasteriser too much
    // for the softer edge they give.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the result of reference <= stored depth
    // instead of the depth itself.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &fbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    // There is no colour attachment; GL 3.3 reports the framebuffer incomplete if a draw or read
    // buffer still names one.
    gl_.DrawBuffer(GL_NONE);
    gl_.ReadBuffer(GL_NONE);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("[ShadowPass] the shadow map target is incomplete");
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
}

glm::mat4 ShadowPass::LightViewProjection(const CameraView& view, const Vector3& sunDirection, int size) {
    Vector3 flatForward(view.forward.x, 0.0f, view.forward.z);
    // A camera looking straight up or down has no horizontal heading, and normalising a zero
    // vector would give NaNs.
    if (glm::length(flatForward) < 1e-4f) flatForward = Vector3(0, 0, 1);
    Vector3 centre = view.position + glm::normalize(flatForward) * kAhead;
    centre.y = 0.0f;
    Vector3 dir = glm::normalize(sunDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses z instead of y.
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float reach = 60.0f;  // m from the map's eye to the ground, and past it
    // sunDirection points the way the light travels, so the eye sits 60 m back against it. With
    // the planes at 1 and 120, the centre on the ground lies about midway through the depth range.
    glm::mat4 lightView = glm::lookAt(centre - dir * reach, centre, up);
    // Move in whole texels.
    float texel = 2.0f * kRadius / static_cast<float>(std::max(size, 1));
    glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
    float sx = std::round(c.x / texel) * texel - c.x, sy = std::round(c.y / texel) * texel - c.y;
    glm::mat4 snap = glm::translate(glm::mat4(1.0f), Vector3(sx, sy, 0.0f));
    glm::mat4 proj = glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 1.0f, 2.0f * reach);
    return proj * snap * lightView;
}

bool ShadowPass::Render(const DrawList& list, const Light* sun, int size, GpuCache& cache, GLuint instanceVbo) {
    active_ = false;
    drawCalls_ = 0;
    if (size <= 0 || !sun || !program_.valid()) return false;
    // Looks for a caster first, so that a scene without one neither allocates nor clears a map.
    // Item counts are not tested here, so a list of empty casters still yields a cleared map and
    // true.
    bool anyCaster = false;
    for (const DrawItem& item : list.opaque)
        if (item.kind == DrawItem::Kind::Mesh && item.material && item.material->castShadows) anyCaster = true;
    if (!anyCaster) return false;
    EnsureMap(size);

    glm::mat4 lightVP = LightViewProjection(list.view, sun->direction(), size);
    // Clip space to map coordinates.
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), Vector3(0.5f)) * glm::scale(glm::mat4(1.0f), Vector3(0.5f));
    // The bias maps -1..1 to 0..1 on each axis: -1 * 0.5 + 0.5 = 0 and 1 * 0.5 + 0.5 = 1.
    matrix_ = bias * lightVP;

    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.Viewport(0, 0, size, size);
    // The scissor box and the depth mask both limit glClear, so they are reset before it;
    // otherwise old depths could survive.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearDepth(1.0);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    // Pushes stored depths slightly away from the light, so that a surface does not shadow itself
    // through rounding.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(2.0f, 4.0f);
    program_.Use();
    program_.ApplyGlobals();
    program_.SetMatrix("uViewProj", lightVP);
    // The curved-world bend follows the camera, as in the camera's own pass.
    program_.SetVector("uCameraPos", list.view.position);
    program_.SetVector("uTexST", Vector4(1, 1, 0, 0));
    GLint curvedLoc = program_.Location("uCurved");
    for (const DrawItem& item : list.opaque) {
        if (item.kind != DrawItem::Kind::Mesh || !item.material || !item.material->castShadows || item.count == 0)
            continue;
        // The location is looked up once before the loop; GL ignores a set to location -1.
        gl_.Uniform1i(curvedLoc, item.material->curved ? 1 : 0);
        if (!DrawInstanced(gl_, cache, item, instanceVbo)) continue;
        ++drawCalls_;
    }
    // Offset, colour mask, vertex array and framebuffer are put back. The viewport, scissor,
    // culling, blending and depth state stay as set above, so the next pass must set its own.
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.BindVertexArray(0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    active_ = true;
    return true;
}

} // namespace engine
