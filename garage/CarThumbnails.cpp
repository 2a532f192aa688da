/*
 * Turns a catalogue car into a small sprite and remembers it by garage template. On a cache miss,
 * Draw sets up a temporary studio with the dressed car, a camera and, if needed, a lamp, renders
 * at twice the size and tears the studio down. Downsample then averages the image to its final
 * size. Get stores the outcome either way, so a failure is remembered as a null sprite.
 */
#include "garage/CarThumbnails.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "foundation/data/CarModel.h"
#include "garage/CarGaraManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

using namespace engine;

namespace {
constexpr int kSupersample = 2;  // drawn larger and averaged down for smooth edges
constexpr float kFieldOfView = 24.0f;  // degrees
// Where the studio stands: far below the showroom, out of every other camera's way.
const Vector3 kStudio(0.0f, -500.0f, 0.0f);

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

void SetLayerRecursively(Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i), layer);
}

// Joins the boxes of the renderers at and below t. The caller passes any as false, so the first
// box replaces out instead of being joined to whatever it held. The result stays false when there
// is no renderer.
bool WorldBounds(Transform* t, Bounds& out, bool& any) {
    for (Renderer* r : t->gameObject()->GetComponentsInChildren<Renderer>()) {
        Bounds b = r->bounds();
        if (!any) {
            out = b;
            any = true;
        } else {
            // On one axis, boxes spanning 0 to 2 and 1 to 5 join as 0 to 5, stored as centre 2.5
            // and size 5.
            Vector3 lo = glm::min(out.min(), b.min()), hi = glm::max(out.max(), b.max());
            out = Bounds((lo + hi) * 0.5f, hi - lo);
        }
    }
    return any;
}

// Averages each factor by factor block, channel by channel and alpha included. Integer division
// rounds down: 10, 11, 11, 11 sum to 43 and give 10. Rows or columns left over when the size does
// not divide by the factor are dropped.
PixelImage Downsample(const PixelImage& big, int factor) {
    PixelImage small;
    small.width = big.width / factor;
    small.height = big.height / factor;
    small.rgba.resize(static_cast<size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += big.rgba[(static_cast<size_t>(y * factor + dy) * big.width + (x * factor + dx)) * 4 + c];
                small.rgba[(static_cast<size_t>(y) * small.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / (factor * factor));
            }
    return small;
}

// Returns nothing when the template cannot be built, the model has no renderer or the render gives
// no image.
std::optional<PixelImage> Draw(CarModel& car) {
    GameObject* studio = GameObject::Create("ThumbnailStudio");
    studio->transform()->SetPosition(kStudio);
    std::optional<PixelImage> picture;
    if (GameObject* model = Instantiate(car.carGarage, studio->transform())) {
        // Dressing comes first so that parts it adds are in the tree when the layer is set and the
        // bounds are measured. Parts left on another layer would be culled by this camera.
        if (CarGaraManager* dress = model->GetComponent<CarGaraManager>()) dress->LoadCarDataItems(&car, false);
        SetLayerRecursively(studio->transform(), CarThumbnails::kLayer);
        Bounds box;
        bool any = false;
        if (WorldBounds(model->transform(), box, any)) {
            GameObject* eye = GameObject::Create("ThumbnailCamera");
            eye->transform()->SetParent(studio->transform(), false);
            auto* cam = eye->AddComponent<Camera>();
            cam->fieldOfView = kFieldOfView;
            cam->clearFlags = CameraClearFlags::SolidColor;
            cam->backgroundColor = Color(0.5f, 0.5f, 0.5f, 0.0f);
            cam->cullingMask = 1u << CarThumbnails::kLayer;
            // From the front quarter, a little above: the car fills the picture's height.
            Vector3 toEye = glm::normalize(Vector3(0.9f, 0.5f, 1.0f));
            float radius = glm::length(box.extents);
            // With half the view angle at 12 degrees this is about 2.89 radii. A radius of 2 puts
            // the eye 5.77 from the centre, the near plane at 1.77 and the far plane at 9.77. The
            // 0.6 brings the eye closer than fitting the whole sphere would need.
            float distance = radius * 0.6f / std::sin(glm::radians(kFieldOfView * 0.5f));
            cam->nearClipPlane = std::max(0.05f, distance - radius * 2.0f);
            cam->farClipPlane = distance + radius * 2.0f;
            eye->transform()->SetPosition(box.center + toEye * distance);
            eye->transform()->SetRotation(Quat::LookRotation(-toEye));
            if (RenderSystem::Get().lights().empty()) {
                // Outside the showroom there is no light of its own: bring one.
                GameObject* lamp = GameObject::Create("ThumbnailLight");
                lamp->transform()->SetParent(studio->transform(), false);
                lamp->transform()->SetRotation(Quat::LookRotation(glm::normalize(Vector3(-0.4f, -1.0f, -0.6f))));
                lamp->AddComponent<Light>()->intensity = 1.1f;
            }
            picture = RenderSystem::Get().RenderToImage(*cam, CarThumbnails::kWidth * kSupersample,
                                                        CarThumbnails::kHeight * kSupersample);
        }
    }
    // The camera and lamp hang under the studio too, so this one call removes everything on both
    // the successful and the failed path.
    DestroyImmediate(studio);
    if (picture) picture = Downsample(*picture, kSupersample);
    return picture;
}
} // namespace

SpritePtr CarThumbnails::Get(CarModel& car) {
    // Returns before the cache is touched, because a null stored here would block drawing until
    // Clear.
    if (car.carGarage.empty() || !RenderSystem::Get().gl()) return nullptr;
    auto& cache = Cache();
    // A stored null counts as a hit. Cars that share a garage template share the picture of
    // whichever was drawn first.
    if (auto it = cache.find(car.carGarage); it != cache.end()) return it->second;
    std::optional<PixelImage> picture = Draw(car);
    SpritePtr sprite;
    if (picture) {
        sprite = Sprite::Create(Texture::FromPixels(picture->width, picture->height, picture->rgba));
    } else {
        Log::Warning("[CarThumbnails] no picture of " + car.name + " ('" + car.carGarage + "')");
    }
    cache[car.carGarage] = sprite;  // a car that could not be drawn is not tried again
    return sprite;
}

// Remembered failures go too, so those templates are tried again.
void CarThumbnails::Clear() { Cache().clear(); }
