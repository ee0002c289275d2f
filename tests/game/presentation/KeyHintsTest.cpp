// The W, A, S, D key hints and the test mover.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/presentation/KeyDisappear.h"
#include "game/presentation/move_wasd.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// Feeds simulated keys to two components: hints that hide each key's object after its release and
// then remove themselves, and a mover that shifts a cube while keys are held. The fixture hangs
// four key objects under the hints' own object. `self` refers to that object and can still be
// tested after it is destroyed, when the plain `hints` pointer must no longer be used.
class KeyHintsTest : public ::testing::Test {
 protected:
  KeyHintsTest() {
    GameObject* h = world.Create("KeyHints");
    hints = h->AddComponent<KeyDisappear>();
    hints->wKey = world.Create("W", h->transform());
    hints->aKey = world.Create("A", h->transform());
    hints->sKey = world.Create("S", h->transform());
    hints->dKey = world.Create("D", h->transform());
    self = h;
  }

  TestWorld world;
  KeyDisappear* hints = nullptr;
  Ref<GameObject> self;
};

TEST_F(KeyHintsTest, ReleasesInTheFirstThreeSecondsAreIgnored) {
  world.Run(1.0f);
  world.input().TapKey("w");
  world.input().PressKey("a");
  world.Step();
  EXPECT_FALSE(hints->w);
  EXPECT_TRUE(hints->wKey->activeSelf());

  // 1 + 2.5 seconds is past the three-second grace time.
  world.Run(2.5f);
  // A key pressed during the grace time counts when released after it.
  world.input().ReleaseKey("a");
  // W needs a second tap, because its first release was dropped and not remembered.
  world.input().TapKey("w");
  world.Step();
  EXPECT_TRUE(hints->w);
  EXPECT_TRUE(hints->a);
  EXPECT_FALSE(hints->wKey->activeSelf());
  EXPECT_FALSE(hints->aKey->activeSelf());
  EXPECT_TRUE(hints->sKey->activeSelf());

  world.input().TapKey("s");
  world.input().TapKey("d");
  world.Step();
  EXPECT_FALSE(self) << "all four used: the hint goes away";
}

TEST_F(KeyHintsTest, StaysWhenToldNotToDestroyItself) {
  hints->destroyOnCompletion = false;
  world.Run(3.5f);
  for (const char* k : {"w", "a", "s", "d"}) world.input().TapKey(k);
  world.Step();
  // Must hold before `hints` is read below, since the component goes away with its object.
  ASSERT_TRUE(self);
  EXPECT_TRUE(hints->w && hints->a && hints->s && hints->d);
  EXPECT_FALSE(hints->dKey->activeSelf());
}

TEST(MoveWasdTest, HeldKeysAddUpInTheObjectsOwnAxesInGameTime) {
  TestWorld world;
  GameObject* cube = world.Create("Cube");
  cube->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x, right is -z
  world.Create("Mover")->AddComponent<move_wasd>()->cube = cube;
  world.input().PressKey("w");
  world.input().PressKey("d");
  world.Run(1.0f);
  glm::vec3 p = cube->transform()->position();
  // 5 units a second along each axis. The two are added without scaling the diagonal down, so the
  // cube covers about 7.07 units.
  EXPECT_NEAR(p.x, 5.0f, 1e-3f);
  EXPECT_NEAR(p.z, -5.0f, 1e-3f);

  // At half speed, half the distance; W and S together stand still.
  Time::timeScale = 0.5f;
  world.input().ReleaseKey("d");
  world.input().PressKey("s");
  // This second adds nothing, as W and S cancel out; the next one, with W alone at half speed,
  // adds 2.5 and brings x to 7.5.
  world.Run(1.0f);
  world.input().ReleaseKey("s");
  world.Run(1.0f);
  p = cube->transform()->position();
  EXPECT_NEAR(p.x, 7.5f, 1e-3f);
  EXPECT_NEAR(p.z, -5.0f, 1e-3f);
}

}  // namespace
}  // namespace tw::testing
