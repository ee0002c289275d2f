// The per-frame input model: edges that last one frame, touch phases, the mouse that a
// first finger drives, and the raw axes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Feeds presses, pointer moves and touches to a test world, steps it, and checks what the static
// Input queries answer in that frame. Events wait until the next Step, so the checks follow a
// step, and edges such as down, up and scroll are gone one step later. Most tests build their own
// world, so no held key or finger carries over from one to the next.
struct KeyFrame {
  bool down, held, up;
};

void ExpectKey(const char* name, KeyFrame want) {
  EXPECT_EQ(Input::GetKeyDown(name), want.down) << name;
  EXPECT_EQ(Input::GetKey(name), want.held) << name;
  EXPECT_EQ(Input::GetKeyUp(name), want.up) << name;
}

TEST(Input, KeyEdgesLastExactlyOneFrame) {
  testing::TestWorld world;
  world.input().PressKey("w");
  ExpectKey("w", {false, false, false});  // not before the next frame
  world.Step();
  ExpectKey("w", {true, true, false});
  ExpectKey("W", {true, true, false});  // names ignore case
  world.Step();
  ExpectKey("w", {false, true, false});
  world.input().ReleaseKey("w");
  world.Step();
  ExpectKey("w", {false, false, true});
  world.Step();
  ExpectKey("w", {false, false, false});
  ExpectKey("a", {false, false, false});
}

TEST(Input, TapBetweenTwoFramesIsNotLost) {
  testing::TestWorld world;
  world.input().TapKey("escape");
  world.Step();
  // Down and up share one frame here, and held is already false, so code that polls only GetKey
  // would miss the tap.
  ExpectKey("escape", {true, false, true});
  world.Step();
  ExpectKey("escape", {false, false, false});
  // A key repeat (down while held) is no new edge.
  world.input().PressKey("space");
  world.Step();
  world.input().PressKey("space");
  world.Step();
  ExpectKey("space", {false, true, false});
}

TEST(Input, MouseButtonsPointerAndWheel) {
  testing::TestWorld world;
  world.input().MovePointer({100, 50});
  world.input().PressButton(1);
  world.input().Scroll({0, 1});
  // Scrolls that arrive before the same frame add up, 1 + 2 = 3, and the sum starts again from
  // zero in the next frame.
  world.input().Scroll({0, 2});
  world.Step();
  EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 50, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
  world.input().ReleaseButton(1);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
  // Button numbers out of range answer false instead of failing.
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetMouseButtonDown(99));
}

TEST(Input, TouchPhasesAdvanceFrameByFrame) {
  testing::TestWorld world;
  auto& in = world.input();
  // Finger id 7 sits at index 0: GetTouch takes a place in the list, while the feeding calls take
  // the id.
  in.BeginTouch(7, {10, 10});
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // A new touch has no earlier position to differ from, so its delta is zero although it starts at
  // (10, 10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.MoveTouch(7, {14, 13});
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame's position: (14, 13) - (10, 10) = (4, 3).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 3));
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(14, 13));
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.EndTouch(7, {15, 13});
  world.Step();
  // An ended touch stays listed for one more frame so that its last phase can be read, and leaves
  // the list in the frame after.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The position given with the end still counts as movement, 15 - 14 = 1 in x, but the phase
  // reads Ended and not Moved.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(1, 0));
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, ShortTouchesShowEveryPhase) {
  struct Case {
    bool cancel;
    TouchPhase last;
  };
  // Begin and end both arrive before the first frame. Unlike a key tap, which shows both edges at
  // once, a touch has a single phase per frame, so its end is held back to the second frame.
  for (Case c : {Case{false, TouchPhase::Ended}, Case{true, TouchPhase::Canceled}}) {
    testing::TestWorld world;
    world.input().BeginTouch(1, {5, 5});
    if (c.cancel)
      world.input().CancelTouch(1);
    else
      world.input().EndTouch(1, {5, 5});
    std::vector<TouchPhase> seen;
    // The third frame must add nothing, which shows that the touch has left the list.
    for (int i = 0; i < 3; ++i) {
      world.Step();
      for (int t = 0; t < Input::touchCount(); ++t) seen.push_back(Input::GetTouch(t).phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, c.last}));
  }
}

TEST(Input, FirstFingerDrivesTheMouseAndOthersDoNot) {
  testing::TestWorld world;
  auto& in = world.input();
  in.BeginTouch(3, {100, 200});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
  in.BeginTouch(4, {500, 500});
  in.MoveTouch(3, {110, 200});
  world.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 200, 0));
  // The argument is an index into the touch list, not a finger id: index 0 is finger 3 and index 1
  // is finger 4.
  EXPECT_TRUE(world.inputSystem().TouchDrivesMouse(0));
  EXPECT_FALSE(world.inputSystem().TouchDrivesMouse(1));
  in.EndTouch(3, {110, 200});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The remaining finger does not take over the mouse.
  in.MoveTouch(4, {520, 500});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The pointer rests where the first finger left it, although finger 4 has since moved to (520,
  // 500).
  EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 200, 0));
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(Input, RawAxesFromArrowsAndWasd) {
  struct Case {
    std::vector<const char*> keys;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, also across the two key sets as with w and down. Two keys for the
  // same direction give 1, not 2, and the two axes do not affect each other.
  const Case cases[] = {
      {{}, 0, 0},
      {{"d"}, 1, 0},
      {{"right"}, 1, 0},
      {{"a"}, -1, 0},
      {{"left"}, -1, 0},
      {{"w"}, 0, 1},
      {{"up"}, 0, 1},
      {{"s"}, 0, -1},
      {{"down"}, 0, -1},
      {{"a", "d"}, 0, 0},
      {{"left", "right"}, 0, 0},
      {{"w", "down"}, 0, 0},
      {{"a", "w"}, -1, 1},
      {{"d", "right"}, 1, 0},
      {{"s", "right"}, 1, -1},
  };
  for (const Case& c : cases) {
    testing::TestWorld world;
    for (const char* k : c.keys) world.input().PressKey(k);
    world.Step();
    std::string label;
    for (const char* k : c.keys) label += std::string(k) + " ";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << label;
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << label;
  }
}

TEST(Input, ReleaseAllLeavesNothingStuck) {
  testing::TestWorld world;
  auto& in = world.input();
  in.PressKey("left shift");
  in.MovePointer({5, 5});
  in.PressButton(2);
  in.BeginTouch(1, {1, 1});
  // This step turns the queued presses into held state first, so that the releases below show up
  // as edges of their own.
  world.Step();
  in.ReleaseAll();
  world.Step();
  EXPECT_TRUE(Input::GetKeyUp("left shift"));
  EXPECT_FALSE(Input::GetKey("left shift"));
  EXPECT_TRUE(Input::GetMouseButtonUp(2));
  // Button 0 was never pressed directly; the touch held it down, so cancelling the touch must let
  // it go as well.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(Input, BadQueriesAnswerNothing) {
  testing::TestWorld world;
  world.Step();
  // With no touches the query returns a touch with id 0 and logs the bad index, which the next
  // check looks for.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(world.log().Contains("GetTouch(0) with 0 touches"));
  EXPECT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 0.0f);
}

TEST(Input, WithoutAnInputSystemNothingIsPressed) {
  // An assertion that ends the test, because the answers below say something only while no input
  // system is current.
  ASSERT_EQ(InputSystem::Current(), nullptr);
  EXPECT_FALSE(Input::GetKey("w"));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(0));
}

TEST(Input, FedEventsJoinTheSourcesInTheNextFrame) {
  testing::TestWorld world;
  // The event goes straight to the input system, not through the world's input source, yet it
  // obeys the same rule of showing in the next frame.
  world.inputSystem().Feed(InputEvent::Key("f11", true));
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown("f11"));
}

}  // namespace
}  // namespace tw
