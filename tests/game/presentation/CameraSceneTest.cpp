// The game scene's camera rig as authored: the main camera it zooms looks down at the
// map at an angle, and its listener sits at the zoom's height.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "game/GameComponents.h"
#include "game/presentation/CameraController.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

TEST(CameraSceneTest, GameSceneRigLooksDownAtTheMapWithItsListener) {
  TestWorld world;
  RegisterAllComponents();
  world.LoadContent(TestWorld::SourcePath("content"));
  ASSERT_TRUE(world.LoadScene("GameScene")) << (world.content().Errors().empty() ? "" : world.content().Errors()[0]);
  world.Step();
  CameraController* rig = CameraController::instance.Get();
  ASSERT_NE(rig, nullptr);
  Camera* camera = rig->cameraHolder.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->orthographicSize, rig->cameraBaseZoom);
  ASSERT_TRUE(rig->audioListenerObject);
  EXPECT_FLOAT_EQ(rig->audioListenerObject->transform()->position().y, rig->cameraBaseZoom);
  EXPECT_NE(rig->zeroMask.value, 0u);

  // Pitched 50-60 degrees below the horizon, and the middle of the screen is the
  // rig's point on the ground.
  const glm::vec3 forward = camera->transform()->forward();
  const float pitch = std::asin(-forward.y) * 180.0f / 3.14159265f;
  EXPECT_GT(pitch, 50.0f);
  EXPECT_LT(pitch, 60.0f);
  const Ray centre = camera->ScreenPointToRay({640.0f, 360.0f, 0.0f});
  const glm::vec3 ground = centre.GetPoint(-centre.origin.y / centre.direction.y);
  EXPECT_NEAR(ground.x, rig->transform()->position().x, 0.01f);
  EXPECT_NEAR(ground.z, rig->transform()->position().z, 0.01f);
}

}  // namespace
}  // namespace tw::testing
