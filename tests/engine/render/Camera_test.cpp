/*
 * Tests how a camera maps between world, screen and viewport coordinates, and how cameras are
 * found and ordered. The projection tests place a camera, convert known points and compare them
 * with the screen size or with the original point. The lookup test changes one set of cameras step
 * by step, so each expectation depends on the changes before it.
 */
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class CameraTest : public render_test::RenderTest {};

TEST_F(CameraTest, ScreenPointsUseALeftHandedViewWithTheOriginBottomLeft) {
    Camera* cam = MakeCamera(Vector3(0, 1, 0), Vector3(0, 1, 10));
    Vector2 screen = RenderSystem::Get().screenSize();
    Vector3 ahead = cam->WorldToScreenPoint(Vector3(0, 1, 20));
    EXPECT_NEAR(ahead.x, screen.x * 0.5f, 1e-2f);
    EXPECT_NEAR(ahead.y, screen.y * 0.5f, 1e-2f);
    EXPECT_NEAR(ahead.z, 20.0f, 1e-3f);
    Vector3 right = cam->WorldToScreenPoint(Vector3(2, 1, 20));
    Vector3 up = cam->WorldToScreenPoint(Vector3(0, 3, 20));
    EXPECT_GT(right.x, ahead.x);  // +x shows on the right
    EXPECT_GT(up.y, ahead.y);     // +y shows higher up
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 1, -5)).z, 0.0f);  // behind
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    Camera* cam = MakeCamera(Vector3(3, 4, -2), Vector3(0, 0, 30));
    cam->fieldOfView = 50;
    for (Vector3 p : {Vector3(0, 0, 30), Vector3(-4, 1, 12), Vector3(6, -2, 80)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(s);
        // The tolerance grows with the distance from the camera: the first point, about 32 m away,
        // may be off by 0.065 m.
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 2e-3f * glm::length(p - Vector3(3, 4, -2)));
        Ray ray = cam->ScreenPointToRay(s);
        // Finds the point of the ray nearest to p, wherever along the view line the ray starts.
        // The dot product is a distance only because the direction has unit length.
        Vector3 onRay = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(onRay, p), 0.0f, 1e-2f);
    }
}

TEST_F(CameraTest, ViewportRectAndOrthographicProjection) {
    Camera* cam = MakeCamera();
    cam->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
    Vector2 screen = RenderSystem::Get().screenSize();
    EXPECT_NEAR(cam->pixelRect().x, screen.x * 0.5f, 1e-3f);
    // A point on the camera's axis lands in the middle of the right half of the screen, at (0.5 +
    // 1.0) / 2 = 0.75 of its width.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, 0, 10)).x, screen.x * 0.75f, 1e-2f);
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // Half the view height is 5 units at any depth.
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(0, 5, 3)).y, 1.0f, 1e-4f);
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(0, 5, 300)).y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEarliestActiveTaggedCameraAndAllCamerasSortByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    GameObject::Create("untagged")->AddComponent<Camera>()->depth = -5;
    second->depth = -1;
    // Depth plays no part here: second has a depth of -1 and the untagged camera -5, yet the
    // earlier tagged one wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->depth, -5);
    EXPECT_EQ(all[1], second);
    Destroy(second->gameObject());
    // A frame runs before the lookup so that the destruction has taken effect. What remains is an
    // inactive tagged camera and an untagged one, and neither qualifies.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
