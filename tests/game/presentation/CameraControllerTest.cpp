// The map camera rig: the one-finger drag with its retries and half-way steps, the pinch
// and its limits, the interface rule, and the desktop's mouse, keys and wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/presentation/CameraController.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

constexpr int kGroundLayer = 9;
// At orthographic size 10 on the 720-pixel-high screen a world unit is 36 pixels.
constexpr float kPixelsPerUnit = 36.0f;

// A rig at the origin whose camera looks straight down (screen right is +x, screen up
// is +z), over ground that covers x >= -5 only: further left is void.
class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    GameObject* ground = world.Create("Ground");
    ground->SetLayer(kGroundLayer);
    ground->transform()->SetPosition({47.5f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {105.0f, 1.0f, 200.0f};

    GameObject* r = world.Create("CameraRig");
    GameObject* c = world.Create("Main Camera", r->transform());
    c->tag = "MainCamera";
    camera = c->AddComponent<Camera>();
    c->transform()->SetLocalPosition({0.0f, 50.0f, 0.0f});
    c->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    listener = world.Create("AudioListener", r->transform());
    listener->transform()->SetLocalPosition({1.0f, 3.0f, 2.0f});
    rig = r->AddComponent<CameraController>();
    rig->cameraHolder = camera;
    rig->audioListenerObject = listener;
    rig->zeroMask.value = 1u << kGroundLayer;
  }

  // The screen pixel above world point (x, 0, z) while the rig is at the origin.
  static glm::vec2 Px(float x, float z = 0.0f) {
    return {640.0f + kPixelsPerUnit * x, 360.0f + kPixelsPerUnit * z};
  }
  glm::vec3 RigPosition() const { return rig->transform()->position(); }
  float Size() const { return camera->orthographicSize; }

  // An interface panel over the right quarter of the screen (x >= 960 px).
  void AddSidePanel() {
    GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = world.Create("Panel", canvas->transform());
    auto* rect = panel->AddComponent<UIRect>();
    rect->anchorMin = {0.75f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    panel->AddComponent<Image>();
  }

  TestWorld world;
  CameraController* rig = nullptr;
  Camera* camera = nullptr;
  GameObject* listener = nullptr;
};

TEST_F(CameraRigTest, StartSetsTheZoomAndLiftsTheListenerToIt) {
  rig->cameraBaseZoom = 8.0f;
  world.Step();
  EXPECT_EQ(CameraController::instance.Get(), rig);
  EXPECT_FLOAT_EQ(Size(), 8.0f);
  EXPECT_EQ(listener->transform()->position(), glm::vec3(1.0f, 8.0f, 2.0f));
}

TEST_F(CameraRigTest, DragRetriesUntilTheRayHitsGroundThenMovesHalfWayEachFrame) {
  world.Step();
  world.input().BeginTouch(1, Px(-8.0f));  // over the void
  world.Step();
  EXPECT_EQ(rig->Ismove, 1);
  world.Step();
  EXPECT_EQ(rig->Ismove, 1);
  EXPECT_EQ(RigPosition(), glm::vec3(0.0f));

  // Onto the ground: the drag starts there, and on that frame the rig stays.
  world.input().MoveTouch(1, Px(2.0f));
  world.Step();
  EXPECT_EQ(rig->Ismove, 2);
  EXPECT_NEAR(rig->clickMoveOrigin.x, 2.0f, 1e-4f);
  EXPECT_NEAR(RigPosition().x, 0.0f, 1e-4f);

  // One unit right: the rig goes half-way to twice that, opposite to the finger...
  world.input().MoveTouch(1, Px(3.0f));
  world.Step();
  EXPECT_NEAR(RigPosition().x, -1.0f, 1e-4f);
  // ...and, the finger held still, re-aims from where it now looks.
  world.Step();
  EXPECT_NEAR(RigPosition().x, -0.5f, 1e-4f);
  EXPECT_NEAR(RigPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(RigPosition().z, 0.0f, 1e-4f);

  world.input().EndTouch(1, Px(3.0f));
  world.Steps(2);
  EXPECT_EQ(rig->Ismove, 0);
}

TEST_F(CameraRigTest, DragThatStartsOverTheInterfaceNeverPans) {
  AddSidePanel();
  world.Step();
  world.input().BeginTouch(1, Px(10.0f));  // on the panel, over ground
  world.Step();
  world.input().MoveTouch(1, Px(4.0f));
  world.Steps(3);
  EXPECT_EQ(RigPosition(), glm::vec3(0.0f));
  world.input().EndTouch(1, Px(4.0f));
  world.Steps(2);

  // A drag that starts on the map keeps going when the finger passes over the panel.
  world.input().BeginTouch(2, Px(2.0f));
  world.Step();
  world.input().MoveTouch(2, Px(12.0f));
  world.Step();
  EXPECT_LT(RigPosition().x, -1.0f);
}

struct PinchCase {
  float startDistance;
  float endDistance;
  float size;
};

TEST_F(CameraRigTest, PinchZoomsBySixtyPixelsPerUnitWithinTwoAndTwenty) {
  const std::vector<PinchCase> cases = {
      {200.0f, 260.0f, 9.0f},    // spread 60 px: in by one
      {200.0f, 80.0f, 12.0f},    // together 120 px: out by two
      {200.0f, 800.0f, 2.0f},    // spread 600 px: 0, held at 2
      {1000.0f, 100.0f, 20.0f},  // together 900 px: 25, held at 20
  };
  world.Step();
  for (const PinchCase& c : cases) {
    camera->orthographicSize = 10.0f;
    world.input().BeginTouch(1, {100.0f, 360.0f});
    world.input().BeginTouch(2, {100.0f + c.startDistance, 360.0f});
    world.Step();
    EXPECT_FLOAT_EQ(Size(), 10.0f) << "the pinch's first frame only stores";
    world.input().MoveTouch(2, {100.0f + c.endDistance, 360.0f});
    world.Step();
    EXPECT_FLOAT_EQ(Size(), c.size) << c.startDistance << " -> " << c.endDistance;
    EXPECT_FLOAT_EQ(listener->transform()->position().y, c.size);
    EXPECT_EQ(RigPosition(), glm::vec3(0.0f));
    world.input().EndTouch(1, {100.0f, 360.0f});
    world.input().EndTouch(2, {100.0f + c.endDistance, 360.0f});
    world.Steps(2);
  }
}

TEST_F(CameraRigTest, LiftingOneFingerOfAPinchDoesNotPanUntilAllAreLifted) {
  world.Step();
  world.input().BeginTouch(1, Px(1.0f));
  world.input().BeginTouch(2, Px(3.0f));
  world.Step();
  EXPECT_TRUE(rig->movingNow);
  world.input().EndTouch(1, Px(1.0f));
  world.Steps(2);
  // The remaining finger wanders over the ground: no drag, no zoom.
  for (float x : {5.0f, 8.0f, 12.0f}) {
    world.input().MoveTouch(2, Px(x));
    world.Step();
  }
  EXPECT_EQ(RigPosition(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(Size(), 10.0f);
  EXPECT_TRUE(rig->movingNow);
  EXPECT_EQ(rig->Ismove, 0);

  world.input().EndTouch(2, Px(12.0f));
  world.Steps(2);
  EXPECT_FALSE(rig->movingNow);
  // A fresh finger drags again.
  world.input().BeginTouch(3, Px(2.0f));
  world.Step();
  EXPECT_EQ(rig->Ismove, 2);
}

TEST_F(CameraRigTest, PinchWhoseFingersChangePlacesStartsOverInsteadOfJumping) {
  world.Step();
  world.input().BeginTouch(1, {100.0f, 360.0f});
  world.input().BeginTouch(2, {200.0f, 360.0f});
  world.input().BeginTouch(3, {1000.0f, 360.0f});
  world.Steps(2);
  // The first finger lifts: the second and third become touches 0 and 1, 800 px apart
  // where the stored pair was 100 px apart.
  world.input().EndTouch(1, {100.0f, 360.0f});
  world.Steps(2);
  EXPECT_FLOAT_EQ(Size(), 10.0f);
  // The new pair then zooms as usual.
  world.input().MoveTouch(3, {1060.0f, 360.0f});
  world.Step();
  EXPECT_FLOAT_EQ(Size(), 9.0f);
}

// [SECTION] Desktop controls

TEST_F(CameraRigTest, MiddleOrRightDragKeepsTheGrabbedPointUnderThePointer) {
  struct Case {
    int button;
    bool pans;
  };
  for (const Case c : {Case{2, true}, Case{1, true}, Case{0, false}}) {
    rig->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    world.Step();
    world.input().MovePointer(Px(2.0f, 1.0f));
    world.input().PressButton(c.button);
    world.Step();
    world.input().MovePointer(Px(4.0f, 0.0f));
    world.Step();
    world.Step();  // held still: no overshoot, no drift
    const glm::vec3 expected = c.pans ? glm::vec3(-2.0f, 0.0f, 1.0f) : glm::vec3(0.0f);
    EXPECT_NEAR(RigPosition().x, expected.x, 1e-4f) << "button " << c.button;
    EXPECT_NEAR(RigPosition().z, expected.z, 1e-4f) << "button " << c.button;
    EXPECT_NEAR(RigPosition().y, 0.0f, 1e-4f);
    if (c.pans) {
      // Over the void the map still follows: the grab slides along the ground's plane.
      world.input().MovePointer(Px(-20.0f, 1.0f));
      world.Step();
      EXPECT_NEAR(RigPosition().x, 22.0f, 1e-3f) << "button " << c.button;
    }
    world.input().ReleaseButton(c.button);
    world.Step();
    const glm::vec3 settled = RigPosition();
    world.input().MovePointer(Px(0.0f));
    world.Step();
    EXPECT_EQ(RigPosition(), settled) << "released: the pointer moves alone";
  }
}

TEST_F(CameraRigTest, MouseDragThatStartsOverTheInterfaceNeverPans) {
  AddSidePanel();
  world.Step();
  world.input().MovePointer(Px(10.0f));
  world.input().PressButton(2);
  world.Step();
  world.input().MovePointer(Px(3.0f));
  world.Steps(2);
  EXPECT_EQ(RigPosition(), glm::vec3(0.0f));
}

TEST_F(CameraRigTest, KeysPanAlongTheViewInUnscaledTimeFasterWhenZoomedOut) {
  struct Case {
    std::vector<std::string> keys;
    float size;
    glm::vec3 expected;  // after one second at keyPanSpeed 20
  };
  const float diagonal = 20.0f / std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {{"d"}, 10.0f, {20.0f, 0.0f, 0.0f}},
      {{"left"}, 10.0f, {-20.0f, 0.0f, 0.0f}},
      {{"w"}, 10.0f, {0.0f, 0.0f, 20.0f}},
      {{"down"}, 5.0f, {0.0f, 0.0f, -10.0f}},
      {{"w", "d"}, 10.0f, {diagonal, 0.0f, diagonal}},
  };
  world.Step();
  // Paused: the view still moves.
  Time::timeScale = 0.0f;
  for (const Case& c : cases) {
    rig->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    camera->orthographicSize = c.size;
    for (const std::string& k : c.keys) world.input().PressKey(k);
    world.Run(1.0f);
    const glm::vec3 p = RigPosition();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.keys[0];
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.keys[0];
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.keys[0];
    for (const std::string& k : c.keys) world.input().ReleaseKey(k);
    world.Step();
  }
}

TEST_F(CameraRigTest, WheelZoomsWithinTheSameLimitsExceptOverTheInterface) {
  struct Case {
    float steps;
    float size;
  };
  world.Step();
  for (const Case c : {Case{1.0f, 9.0f}, Case{-3.0f, 12.0f}, Case{-30.0f, 20.0f}, Case{40.0f, 2.0f}}) {
    world.input().Scroll({0.0f, c.steps});
    world.Step();
    EXPECT_FLOAT_EQ(Size(), c.size) << c.steps;
    EXPECT_FLOAT_EQ(listener->transform()->position().y, c.size);
  }
  AddSidePanel();
  world.input().MovePointer(Px(12.0f));
  world.input().Scroll({0.0f, -5.0f});
  world.Step();
  EXPECT_FLOAT_EQ(Size(), 2.0f);
}

TEST_F(CameraRigTest, ResetCameraReturnsTheRigToTheOrigin) {
  world.Step();
  rig->transform()->SetPosition({30.0f, 0.0f, -12.0f});
  EXPECT_TRUE(InvokeMethod(rig->gameObject(), "ResetCamera", ""));
  EXPECT_EQ(RigPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace tw::testing
