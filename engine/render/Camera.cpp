/*
 * Turns the object's transform and lens settings into matrices, and converts points between world,
 * viewport and screen space. The conversions build on each other: screen points pass through the
 * viewport form, and both directions use the same view and projection matrices, so a change to
 * either matrix moves drawing and picking together. Nothing is cached, so results follow the
 * current transform, fields and screen size. RenderSystem supplies the screen size and the list of
 * participating cameras.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Device.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// registryIndex_ is left out on purpose, so a copy starts at -1 and does not pass for the
// registered original. A new setting must be added to this list, or copies silently get its
// default.
Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      cullingMask(o.cullingMask),
      depth(o.depth),
      rect(o.rect),
      layerCullDistances(o.layerCullDistances) {}

Camera::~Camera() {
    if (registryIndex_ >= 0) RenderSystem::Get().Unregister(this);
}

void Camera::OnParticipationChanged(bool participating) { RenderSystem::Get().Track(this, participating); }

// The zero fill comes first so that a short span resets the remaining layers: 10 values set layers
// 0-9 and return 10-31 to the far plane. Values past the 32nd are ignored.
void Camera::SetLayerCullDistances(std::span<const float> d) {
    layerCullDistances.fill(0.0f);
    std::copy_n(d.begin(), std::min<size_t>(d.size(), 32), layerCullDistances.begin());
}

// Clamps the edges, not the size, so a rect hanging off the screen loses the hidden part: x =
// -0.25 with width 1 spans 0 to 0.75, which is 1440 of 1920 pixels.
Rect Camera::pixelRect() const {
    Vector2 screen = RenderSystem::Get().screenSize();
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect{x0 * screen.x, y0 * screen.y, (x1 - x0) * screen.x, (y1 - y0) * screen.y};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

// A viewport without height yields 1, which keeps the division out of the projection.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Inverts the pose directly: move the camera to the origin, then apply the conjugate, which is the
// inverse of a unit quaternion, hence the normalising. Scale on the object has no effect on the
// view.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::mat4 rot = glm::mat4_cast(glm::conjugate(Quat::Normalize(t->rotation())));
    return rot * glm::translate(glm::mat4(1.0f), -t->position());
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
    // projection.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    glm::vec4 v = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * v;
    // In perspective, w is the view depth, so it vanishes for points in the camera's own plane;
    // they report the viewport centre instead of dividing by zero.
    if (std::abs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, v.z);
    Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to 0..1, so ndc x = 0.5 becomes 0.75. The z returned is view depth, not ndc
    // depth, which is what ViewportToWorldPoint expects back.
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return Vector3(r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Unprojects the same viewport spot on the near plane (ndc z -1) and the far plane (+1) and joins
// them. This serves both projections; the ray starts on the near plane, not at the camera.
Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    glm::vec4 a = inv * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(x, y, 1.0f, 1.0f);
    Vector3 pa = Vector3(a) / a.w, pb = Vector3(b) / b.w;
    return Ray{pa, Vec::Normalized(pb - pa)};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    // z is the distance along the view direction, so walk the ray to that depth.
    Ray ray = ViewportPointToRay(vp);
    Vector3 fwd = transform()->forward();
    Vector3 camPos = transform()->position();
    float along = glm::dot(ray.direction, fwd);
    float startDepth = glm::dot(ray.origin - camPos, fwd);
    if (std::abs(along) < 1e-6f) return ray.origin;
    // Converts depth into length along a slanted ray: for z = 10, a start depth of 0.3 and along =
    // 0.8, the step is 9.7 / 0.8 = 12.125.
    return ray.origin + ray.direction * ((vp.z - startDepth) / along);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderSystem::Get().cameras())
        if (c->CompareTag("MainCamera") &&
            (!best || c->gameObject()->GetInstanceID() < best->gameObject()->GetInstanceID()))
            best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() { return RenderSystem::Get().SortedCameras(); }

} // namespace engine

