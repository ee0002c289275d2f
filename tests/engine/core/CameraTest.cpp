// The camera's conversions: rays through the screen point of a world point pass
// through that point, the matrices the renderer draws with agree, and main() picks
// the tagged camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Checks that the camera's conversions agree with one another. Each world point is projected to
// the screen, then brought back by a ray, by its depth and by the renderer's matrices, and the
// results must meet within small tolerances. Further tests pin the screen axes with round numbers,
// the choice made by Camera::main() and a window of zero size. The screen size is static state of
// Camera, not of one camera object, so it is set before the conversions that depend on it.
Camera* MakeCamera(testing::TestWorld& world, glm::vec3 position, glm::vec3 euler, const char* tag = "MainCamera") {
  GameObject* g = world.Create("camera");
  g->tag = tag;
  g->transform()->SetPosition(position);
  g->transform()->SetEulerAngles(euler);
  return g->AddComponent<Camera>();
}

// Removes from d its part along the ray and measures what remains. With the origin at zero,
// direction (0, 0, 1) and p (3, 4, 5), that leaves (3, 4, 0), so the distance is 5. The direction
// must have unit length, and points behind the origin count as on the line; the caller checks both
// separately.
float DistanceToRay(const Ray& r, glm::vec3 p) {
  const glm::vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

TEST(Camera, RayThroughTheScreenPointOfAWorldPointHitsIt) {
  struct View {
    bool orthographic;
    // sizeOrFov is half the view height in world units for orthographic views and an angle in
    // degrees for perspective ones.
    float pitch, yaw, sizeOrFov;
    int width, height;
  };
  const View views[] = {
      {true, 90, 0, 10, 1280, 720},    {true, 60, 45, 5, 1280, 720},  {true, 30, 200, 20, 800, 1280},
      {true, 89, 333, 2, 1920, 1080},  {false, 45, 0, 60, 1280, 720}, {false, 70, 135, 40, 640, 480},
      {false, 10, 290, 90, 1280, 720},
  };
  const glm::vec3 points[] = {{0, 0, 0}, {3, 0, -2}, {-7.5f, 1, 4}, {2, -1, 9}};
  for (const View& v : views) {
    testing::TestWorld world;
    Camera::SetScreenSize(v.width, v.height);
    // Back off along the view direction so every point is in front.
    GameObject* probe = world.Create("probe");
    probe->transform()->SetEulerAngles({v.pitch, v.yaw, 0});
    const glm::vec3 forward = probe->transform()->forward();
    // The farthest test point is about 9.3 units from the world origin, so backing off by 40
    // leaves every point at least 30 units ahead.
    Camera* cam = MakeCamera(world, -forward * 40.0f, {v.pitch, v.yaw, 0});
    cam->orthographic = v.orthographic;
    cam->orthographicSize = v.sizeOrFov;
    cam->fieldOfView = v.sizeOrFov;
    for (glm::vec3 p : points) {
      const glm::vec3 screen = cam->WorldToScreenPoint(p);
      const Ray ray = cam->ScreenPointToRay(screen);
      SCOPED_TRACE(::testing::Message() << "ortho " << v.orthographic << " pitch " << v.pitch << " yaw " << v.yaw
                                        << " size " << v.sizeOrFov << " point " << p.x << "," << p.y << "," << p.z);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
      // DistanceToRay can't tell front from back, so this makes sure the point lies ahead of the
      // origin.
      EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
      // The screen point's depth brings the point back.
      const glm::vec3 back = cam->ScreenToWorldPoint(screen);
      EXPECT_LT(glm::length(back - p), 1e-3f);
      // The renderer's matrices put it at the same pixel.
      const glm::vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * glm::vec4(p, 1);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      // Maps -1..1 onto pixels: 0 lands on 640 at a width of 1280. Neither axis is flipped, so
      // screen y grows upwards.
      EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * v.width, screen.x, 1e-2f);
      EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * v.height, screen.y, 1e-2f);
      const float depth = clip.z / clip.w;
      // Depth strictly between -1 and 1 puts the point between the near and far planes.
      EXPECT_GT(depth, -1.0f);
      EXPECT_LT(depth, 1.0f);
    }
  }
}

TEST(Camera, LooksAlongForwardWithRightAndUpOnScreen) {
  testing::TestWorld world;
  // Straight down over the map: world +x is screen right, world +z is screen up.
  Camera* cam = MakeCamera(world, {0, 20, 0}, {90, 0, 0});
  cam->orthographicSize = 10;
  // orthographicSize is half the height, so half the width is 10 * 1280 / 720, about 17.78. The
  // test relies on the world starting with a 1280 by 720 screen.
  const float halfWidth = 10.0f * 1280.0f / 720.0f;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 640.0f, 1e-3f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).y, 360.0f, 1e-3f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).z, 20.0f, 1e-3f);
  EXPECT_NEAR(cam->WorldToScreenPoint({halfWidth, 0, 0}).x, 1280.0f, 1e-2f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).y, 720.0f, 1e-2f);
  // Pixel (0, 0) is the bottom left corner, and the ray starts on the near plane rather than at
  // the camera.
  const Ray corner = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_NEAR(corner.origin.x, -halfWidth, 1e-3f);
  EXPECT_NEAR(corner.origin.z, -10.0f, 1e-3f);
  EXPECT_NEAR(corner.origin.y, 20.0f - cam->nearClipPlane, 1e-4f);
  EXPECT_NEAR(corner.direction.y, -1.0f, 1e-6f);
  EXPECT_EQ(cam->ViewportToScreenPoint({0.5f, 0.25f, 3}), glm::vec3(640, 180, 3));
  EXPECT_EQ(cam->ScreenToViewportPoint({640, 180, 3}), glm::vec3(0.5f, 0.25f, 3));
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirst) {
  testing::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera(world, {}, {}, "Untagged");
  Camera* b = MakeCamera(world, {}, {}, "MainCamera");
  EXPECT_EQ(Camera::main(), b);
  // With b inactive no tagged camera is usable, so main() falls back to the untagged a. Disabling
  // only the component must have the same effect.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->SetActive(true);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  Destroy(a->gameObject());
  // Destruction waits for the end of the frame. After it only b is left, and b is still disabled,
  // so there is no main camera.
  world.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, AMinimisedWindowKeepsTheMathsFinite) {
  testing::TestWorld world;
  Camera* cam = MakeCamera(world, {0, 10, 0}, {90, 0, 0});
  Camera::SetScreenSize(0, 0);
  // A zero size is read as one pixel each way, which keeps the aspect ratio at 1 / 1 instead of 0
  // / 0.
  EXPECT_EQ(cam->pixelWidth(), 1);
  EXPECT_EQ(cam->pixelHeight(), 1);
  EXPECT_EQ(cam->aspect(), 1.0f);
  const glm::vec3 s = cam->WorldToScreenPoint({1, 0, 1});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace tw
