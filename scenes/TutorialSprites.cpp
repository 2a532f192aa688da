/*
 * Paints three pictures by giving PopupSprites::Paint a function that turns a point (u, v) into a
 * colour. The hand and the phone are built from signed distances, the ring from bands of radius.
 * Coordinates are fractions of the picture, with v growing downwards.
 */
#include "scenes/TutorialSprites.h"

#include "scenes/PopupSprites.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace TutorialSprites {
namespace {

// Signed distances (negative inside) of the shapes the pictures are made of.
float Capsule(float u, float v, Vector2 a, Vector2 b, float r) {
    Vector2 pa(u - a.x, v - a.y), ba(b.x - a.x, b.y - a.y);
    // The nearest point of the segment, as a fraction from a to b; the clamp rounds the ends. The
    // two points must differ, or this divides by zero.
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h) - r;
}
float RoundBox(float u, float v, Vector2 centre, Vector2 half, float r) {
    // `half` includes the rounded corners: centre 0.5 with half 0.16 spans 0.34 to 0.66.
    float qx = std::fabs(u - centre.x) - half.x + r, qy = std::fabs(v - centre.y) - half.y + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A filled shape with a dark outline `edge` thick, transparent outside.
Color Outlined(float d, Color fill, float edge) {
    // The outline is cut from the inside, so the shape doesn't grow: with edge 0.035, d = -0.02 is
    // outline and d = -0.05 is fill.
    if (d > 0) return Color(0, 0, 0, 0);
    return d > -edge ? Color(0.1f, 0.1f, 0.12f, 1) : fill;
}

} // namespace

SpritePtr Hand() {
    return PopupSprites::Paint(128, 128, [](float u, float v) {
        float d = Capsule(u, v, {0.42f, 0.1f}, {0.42f, 0.55f}, 0.09f);
        // Taking the smaller distance joins the parts, so no outline is drawn where they overlap.
        d = std::min(d, RoundBox(u, v, {0.54f, 0.72f}, {0.24f, 0.2f}, 0.09f));
        d = std::min(d, Capsule(u, v, {0.3f, 0.66f}, {0.17f, 0.5f}, 0.07f));
        return Outlined(d, Color(1.0f, 0.9f, 0.76f, 1), 0.035f);
    });
}

SpritePtr Ring() {
    return PopupSprites::Paint(128, 128, [](float u, float v) {
        // Doubled so that 1 falls at the middle of each side; the outer ring ends at 0.97, just
        // inside the picture.
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        if (r > 0.78f && r < 0.97f) return Color(1.0f, 0.3f, 0.15f, 1);
        if (r > 0.52f && r < 0.62f) return Color(1.0f, 0.85f, 0.2f, 1);
        return Color(0, 0, 0, 0);
    });
}

SpritePtr TiltPhone() {
    return PopupSprites::Paint(160, 128, [](float u, float v) {
        float body = RoundBox(u, v, {0.5f, 0.5f}, {0.16f, 0.38f}, 0.05f);
        if (body <= 0) {
            bool screen = RoundBox(u, v, {0.5f, 0.47f}, {0.12f, 0.3f}, 0.02f) <= 0;
            return screen ? Color(0.45f, 0.75f, 1.0f, 1) : Color(0.12f, 0.13f, 0.16f, 1);
        }
        // Arrow heads pointing out to both sides.
        float x = u < 0.5f ? u : 1 - u;
        float dy = std::fabs(v - 0.5f);
        // The tip is at x = 0.04 and the head widens inwards to 0.22, short of the body at 0.34.
        if (x > 0.04f && x < 0.22f && dy < (x - 0.04f) * 1.1f) return Color(1.0f, 0.85f, 0.2f, 1);
        return Color(0, 0, 0, 0);
    });
}

} // namespace TutorialSprites
