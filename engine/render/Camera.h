#pragma once
// A view into the scene: perspective (or orthographic) projection through the object's
// transform (+z forward, left-handed), a clear mode, the layers it draws with optional
// per-layer cull distances, a depth that orders several cameras and a viewport rect.
// Screen points are window pixels with the origin at the bottom-left and z the distance
// in front of the camera, as the familiar engine reports them; they work headless
// (the screen is then Device's 1920x1080). Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& o);
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    float depth = 0.0f;                  // lower draws first
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport, fractions of the screen

    // Per layer: 0 uses the far plane; otherwise things on that layer farther than this
    // (measured along the view direction) are not drawn.
    std::array<float, 32> layerCullDistances{};
    void SetLayerCullDistances(std::span<const float> distances);  // up to 32 entries

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The first active and enabled camera tagged "MainCamera" (earliest created); null
    // when there is none.
    static Camera* main();
    // Active and enabled cameras, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

protected:
    void OnParticipationChanged(bool participating) override;

private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

} // namespace engine
