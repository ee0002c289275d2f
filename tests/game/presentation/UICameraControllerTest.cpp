// The menu panel: dragged with the pointer in screen pixels, scrolled by the keys
// opposite to their direction, pinched to a scale that stays within [0.5, 3].
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/presentation/UICameraController.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// A screen canvas at its reference size (one unit per pixel unless scaled) holding the
// panel.
class MenuPanelTest : public ::testing::Test {
 protected:
  // The panel is a child of the canvas, so the canvas's scaleFactor bears on it. No frame runs
  // here; each test steps the world when it needs to.
  MenuPanelTest() {
    GameObject* c = world.Create("Canvas");
    canvas = c->AddComponent<Canvas>();
    GameObject* p = world.Create("UpgradePanel", c->transform());
    rect = p->AddComponent<UIRect>();
    rect->sizeDelta = {2000.0f, 1500.0f};
    panel = p->AddComponent<UICameraController>();
  }

  glm::vec2 Position() const { return rect->anchoredPosition; }

  TestWorld world;
  Canvas* canvas = nullptr;
  UIRect* rect = nullptr;
  UICameraController* panel = nullptr;
};

TEST_F(MenuPanelTest, StartsAtRestAndFollowsThePointerInPixels) {
  struct Case {
    float scaleFactor;
    glm::vec2 expected;  // after a (50, 20) pixel drag
  };
  // The pixel drag is divided by the scale and added to the rest position (0, -60): at scale 2,
  // (50, 20) becomes (25, 10), which ends at (25, -50).
  for (const Case c : {Case{1.0f, {50.0f, -40.0f}}, Case{2.0f, {25.0f, -50.0f}}}) {
    canvas->scaleFactor = c.scaleFactor;
    world.Step();
    panel->ResetPosition();
    EXPECT_EQ(Position(), glm::vec2(0.0f, -60.0f));
    world.input().MovePointer({100.0f, 100.0f});
    // The press gets a frame of its own at the start point, so the next frame's pointer move is
    // exactly the (50, 20) drag.
    world.input().PressButton(0);
    world.Step();
    world.input().MovePointer({150.0f, 120.0f});
    world.Step();
    EXPECT_NEAR(Position().x, c.expected.x, 1e-3f) << "interface scale " << c.scaleFactor;
    EXPECT_NEAR(Position().y, c.expected.y, 1e-3f) << "interface scale " << c.scaleFactor;
    const glm::vec2 dropped = Position();
    world.input().ReleaseButton(0);
    // Release and a jump of (450, 280) pixels fall in the same frame, so a drag that outlived the
    // button by even one frame would show.
    world.input().MovePointer({600.0f, 400.0f});
    world.Steps(2);
    EXPECT_EQ(Position(), dropped) << "released: the pointer moves alone";
  }
}

TEST_F(MenuPanelTest, PressHeldFromBeforeThePanelAppearedDoesNotJump) {
  // The button goes down while the panel is inactive. Only the 10 pixels moved in its first active
  // frame may count; measuring from a stale origin would throw the panel far off.
  panel->gameObject()->SetActive(false);
  world.input().MovePointer({300.0f, 300.0f});
  world.input().PressButton(0);
  world.Step();
  panel->gameObject()->SetActive(true);
  world.input().MovePointer({310.0f, 300.0f});
  world.Step();
  EXPECT_NEAR(Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(Position().y, -60.0f, 1e-3f);
}

TEST_F(MenuPanelTest, KeysScrollOppositeToTheirDirectionAtCameraSpeed) {
  struct Case {
    std::vector<std::string> keys;
    glm::vec2 expected;  // after one second at cameraSpeed 10
  };
  // Two keys at right angles share the speed: each axis gets 10 / sqrt(2), about 7.07, so a
  // diagonal scroll is no faster than a straight one.
  const float d = 10.0f / std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {{"right"}, {-10.0f, -60.0f}},
      {{"w"}, {0.0f, -70.0f}},
      {{"a", "s"}, {d, -60.0f + d}},
      {{"a", "d"}, {0.0f, -60.0f}},  // opposite keys cancel
  };
  world.Step();
  for (const Case& c : cases) {
    panel->ResetPosition();
    for (const std::string& k : c.keys) world.input().PressKey(k);
    world.Run(1.0f);
    EXPECT_NEAR(Position().x, c.expected.x, 1e-3f) << c.keys[0];
    EXPECT_NEAR(Position().y, c.expected.y, 1e-3f) << c.keys[0];
    // Keys are let go and a frame is run so that none stays held into the next case; the reset
    // there undoes any leftover movement.
    for (const std::string& k : c.keys) world.input().ReleaseKey(k);
    world.Step();
  }
}

TEST_F(MenuPanelTest, PinchScalesThePanelWithinHalfToThree) {
  struct Case {
    float startDistance;
    float endDistance;
    float zoom;
  };
  // The first finger stays still (it also drives the pointer); the second moves.
  world.Step();
  // Spreading the fingers by 100 pixels adds 0.2. At that rate 2000 pixels would give 5 and -400
  // would give 0.2, so the last two cases stop at the limits 3 and 0.5.
  for (const Case c : {Case{200.0f, 300.0f, 1.2f}, Case{200.0f, 2200.0f, 3.0f}, Case{500.0f, 100.0f, 0.5f}}) {
    // Called by name here and directly elsewhere, so this also checks that the method can be found
    // by its name. It must bring the zoom back to 1 as well, or the next case would start from the
    // last one's scale.
    ASSERT_TRUE(InvokeMethod(panel->gameObject(), "ResetPosition", ""));
    world.input().BeginTouch(1, {100.0f, 360.0f});
    world.input().BeginTouch(2, {100.0f + c.startDistance, 360.0f});
    // A frame with both fingers down and still sets the starting distance; touching alone must not
    // zoom.
    world.Step();
    EXPECT_FLOAT_EQ(panel->cameraZoom, 1.0f);
    world.input().MoveTouch(2, {100.0f + c.endDistance, 360.0f});
    world.Step();
    EXPECT_FLOAT_EQ(panel->cameraZoom, c.zoom) << c.startDistance << " -> " << c.endDistance;
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(c.zoom));
    world.input().EndTouch(1, {100.0f, 360.0f});
    world.input().EndTouch(2, {100.0f + c.endDistance, 360.0f});
    // Both fingers are up for two frames, so the same touch ids begin a new pinch in the next
    // case.
    world.Steps(2);
  }
  // 1 -> 1.2: the position scales by 1.2 (y -72), then rises by 360 px x 0.2 (72).
  panel->ResetPosition();
  world.input().BeginTouch(1, {100.0f, 360.0f});
  world.input().BeginTouch(2, {300.0f, 360.0f});
  world.Step();
  world.input().MoveTouch(2, {400.0f, 360.0f});
  world.Step();
  EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
  // Pinched far beyond the ends, repeatedly: the scale stays in range.
  for (float x : {3000.0f, 110.0f, 3000.0f, 105.0f}) {
    // The two touches from above are still down, so this continues one pinch, with distances of
    // 2900, 10, 2900 and 5 pixels.
    world.input().MoveTouch(2, {x, 360.0f});
    world.Step();
    EXPECT_GE(panel->cameraZoom, UICameraController::kMinZoom);
    EXPECT_LE(panel->cameraZoom, UICameraController::kMaxZoom);
  }
}

TEST_F(MenuPanelTest, ViewPointToPixelsUsesTheScreenSize) {
  // On a 1280 x 720 screen, 0.5 x 1280 = 640 and 0.25 x 720 = 180; the depth of 7 is dropped.
  EXPECT_EQ(UICameraController::ViewPointToPixels({0.5f, 0.25f, 7.0f}), glm::vec3(640.0f, 180.0f, 0.0f));
}

}  // namespace
}  // namespace tw::testing
