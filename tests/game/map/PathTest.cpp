// The path graph's distances and the enemy's walk along it, with its prediction.
#include "engine/core/Time.h"
#include "tests/game/run/RunFixture.h"

namespace tw::testing {
namespace {

// Builds short waypoint chains and checks the distances they get on their first step, then how a
// walker uses them. Points are made with Point, joined from the far end toward the base, and given
// a world step before their distances are read. The walking tests share one chain at x = 7, 3 and
// 0, built in SetUp, and its walkers start out aimed at the far end.
class PathTest : public ::testing::Test {
 protected:
  Waypoint* Point(glm::vec3 at, const std::string& name = "wp") {
    GameObject* g = world.Create(name);
    g->transform()->SetPosition(at);
    return g->AddComponent<Waypoint>();
  }
  TestWorld world;
};

TEST_F(PathTest, DistancesWhicheverFirstFrameRunsFirst) {
  for (bool upstreamFirst : {true, false}) {
    Waypoint *a, *b, *base;
    if (upstreamFirst) {
      a = Point({8, 0, 0});
      b = Point({3, 0, 0});
      base = Point({0, 0, 0});
    } else {
      base = Point({0, 0, 0});
      b = Point({3, 0, 0});
      a = Point({8, 0, 0});
    }
    TemplateKit::Link(a, b);
    TemplateKit::Link(b, base);
    world.Step();
    EXPECT_FLOAT_EQ(b->distanceFromEnd, 3);
    // 5 units from `a` to `b` plus the 3 from `b` to the base; the sum must not depend on which
    // point was created first.
    EXPECT_FLOAT_EQ(a->distanceFromEnd, 8);
    EXPECT_TRUE(base->trueDistance);
    // The end of the path hands back itself rather than null, so a caller can keep asking for the
    // next point.
    EXPECT_EQ(base->GetNextWaypoint(), base);
    EXPECT_TRUE(a->GetPreviousWaypoints().empty());
  }
}

TEST_F(PathTest, DistanceIsComputedOnceAndNeverRefreshed) {
  Waypoint* base = Point({0, 0, 0});
  Waypoint* b = Point({3, 0, 0});
  TemplateKit::Link(b, base);
  world.Step();
  b->transform()->SetPosition({50, 0, 0});
  // Even an explicit call keeps the old 3 instead of 50: once worked out, a distance does not
  // follow a waypoint that moves.
  b->UpdateDistance();
  EXPECT_FLOAT_EQ(b->distanceFromEnd, 3);
}

class WalkTest : public PathTest {
 protected:
  void SetUp() override {
    world.Create("SpawnManager")->AddComponent<SpawnManager>();
    world.Create("MonsterManager")->AddComponent<MonsterManager>();
    base = Point({0, 0, 0}, "base");
    near = Point({3, 0, 0}, "near");
    far = Point({7, 0, 0}, "far");
    TemplateKit::Link(far, near);
    TemplateKit::Link(near, base);
    // Gives the chain its distances before a walker exists, because some tests call the walker
    // without stepping again.
    world.Step();
  }
  Pathfinder* Walker(glm::vec3 at, float speed) {
    GameObject* g = world.Create("walker");
    g->transform()->SetPosition(at);
    auto* p = g->AddComponent<Pathfinder>();
    p->speed = speed;
    p->currentWaypoint = far;
    return p;
  }
  Waypoint *base = nullptr, *near = nullptr, *far = nullptr;
};

TEST_F(WalkTest, SpawnedOnAWaypointMovesOnInItsFirstStep) {
  Pathfinder* p = Walker({7, 0, 0}, 2);
  world.Step();
  EXPECT_EQ(p->currentWaypoint, near);
  // The estimate restarts at the waypoint's own distance, then the step's walk is taken off.
  EXPECT_NEAR(p->distanceFromEnd, 7 - 2 * Time::fixedDeltaTime, 1e-5);
  // Speed 2 over one 0.02 s step is 0.04 units, walked toward `near` in the same step that
  // switched the target.
  EXPECT_NEAR(p->transform()->position().x, 7 - 0.04f, 1e-5);
}

TEST_F(WalkTest, ReachRadiusIsTwoStepsOfWalking) {
  // Speed 2 at 0.02 s: 0.08 units.
  Pathfinder* inside = Walker({7.079f, 0, 0}, 2);
  Pathfinder* outside = Walker({7.081f, 0, 0}, 2);
  // Called directly, without a step, so no walking disturbs the gaps of 0.079 and 0.081 on either
  // side of the radius.
  inside->CheckWaypointDistance();
  outside->CheckWaypointDistance();
  EXPECT_EQ(inside->currentWaypoint, near);
  EXPECT_EQ(outside->currentWaypoint, far);
}

TEST_F(WalkTest, FrozenWalkerNeverAdvances) {
  Pathfinder* p = Walker({7, 0, 0}, 0);
  world.Steps(10);
  // Standing exactly on `far` is not enough here: at speed 0 the reach radius of two steps shrinks
  // to nothing.
  EXPECT_EQ(p->currentWaypoint, far);
}

TEST_F(WalkTest, PredictionFollowsThePathAndStopsAtTheBase) {
  Pathfinder* p = Walker({11, 0, 0}, 1);
  EXPECT_EQ(p->GetFuturePosition(2), glm::vec3(9, 0, 0));
  // 4 units bring it to `far` at 7, and the remaining 2 lead on toward `near`, which gives 5.
  EXPECT_EQ(p->GetFuturePosition(6), glm::vec3(5, 0, 0));
  // 4 units to `far`, 7 more to the base: 30 ahead is the base itself.
  EXPECT_EQ(p->GetFuturePosition(30), glm::vec3(0, 0, 0));
}

TEST_F(WalkTest, PredictionOfNothingIsBroken) {
  Pathfinder* p = Walker({11, 0, 0}, 1);
  // The origin is the failure result, not the walker's own place at 11. The base stands there too,
  // so only the log tells the two apart.
  EXPECT_EQ(p->GetFuturePosition(0), glm::vec3(0));
  EXPECT_TRUE(world.log().Contains("GetFuturePosition broken"));
}

TEST_F(WalkTest, PredictionGivesUpAfterAHundredAndOneHops) {
  // A ring has no base; the prediction must stop.
  Waypoint* first = Point({100, 0, 0});
  Waypoint* prev = first;
  for (int i = 1; i < 5; ++i) {
    Waypoint* w = Point({100.0f + i, 0, 0});
    prev->next = w;
    prev = w;
  }
  prev->next = first;
  GameObject* g = world.Create("lost");
  g->transform()->SetPosition({100, 0, 0});
  auto* p = g->AddComponent<Pathfinder>();
  p->currentWaypoint = first;
  // One lap is four hops of 1 and one of 4, just 8 units, so the hop limit ends the search long
  // before 1e6 is used up.
  EXPECT_EQ(p->GetFuturePosition(1e6f), glm::vec3(0));
  EXPECT_TRUE(world.log().Contains("GetFuturePosition looping too much"));
  EXPECT_TRUE(world.log().Contains("GetFuturePosition broken"));
  // Its distances cannot be computed either, and that must not recurse for ever.
  world.Step();
  EXPECT_FALSE(first->trueDistance);
}

}  // namespace
}  // namespace tw::testing
