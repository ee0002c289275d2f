// Every query kind against every shape, with masks, the trigger choice, length limits
// and the order of results.
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tw::testing {
namespace {

using Queries = PhysicsFixture;
// Tolerance for distances and points a few units from the origin. Checks that need more precision
// state their own.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Each shape spans x in [4.5, 5.5] on the x axis, so every query meets it at the same place.
TEST_F(Queries, EachKindFindsEachShape) {
  // Holds a maker instead of a collider, so that the loop creates one shape at a time and no other
  // stands in the way of the queries.
  struct Shape {
    const char* name;
    std::function<Collider*(Queries&)> make;
  };
  const std::vector<Shape> shapes = {
      {"sphere", [](Queries& f) { return f.Sphere("s", {5, 0, 0}, 0.5f); }},
      {"box",
       [](Queries& f) {
         auto* b = f.Place<BoxCollider>("s", {5, 0, 0});
         // Size is the full extent: 1 in x reaches half a unit to either side of x = 5.
         b->size = {1, 3, 3};
         return b;
       }},
      {"capsule",
       [](Queries& f) {
         auto* c = f.Place<CapsuleCollider>("s", {5, 0, 0});
         c->radius = 0.5f;
         c->height = 3.0f;
         return c;
       }},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Collider* c = s.make(*this);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, c);
    EXPECT_EQ(hit.transform(), c->transform());
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    ExpectNear(hit.point, {4.5f, 0, 0});
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 1u);

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, hit));
    // A sweep's distance is how far the sphere's centre travels, 4.5 - 0.25 = 4.25, while the hit
    // point lies on the surface at 4.5.
    EXPECT_NEAR(hit.distance, 4.25f, kEps);
    ExpectNear(hit.point, {4.5f, 0, 0});
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}).size(), 1u);

    // 0.05 into the surface, then 0.05 short of it.
    EXPECT_EQ(Physics::OverlapSphere({5.7f, 0, 0}, 0.25f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({5.8f, 0, 0}, 0.25f).empty());
    // The box is given by its half extents: 5.7 - 0.25 = 5.45 lies inside the surface at 5.5, and
    // 5.8 - 0.25 = 5.55 lies outside.
    EXPECT_EQ(Physics::OverlapBox({5.7f, 0, 0}, glm::vec3(0.25f)).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox({5.8f, 0, 0}, glm::vec3(0.25f)).empty());
    // A box turned 45 degrees reaches sqrt(2) times as far along its diagonal.
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // The turned edge reaches 0.25 * 1.414 = 0.354, so it gets to 5.446 and touches where the
    // unturned box did not.
    EXPECT_EQ(Physics::OverlapBox({5.8f, 0, 0}, glm::vec3(0.25f), turn).size(), 1u);

    Destroy(c->gameObject());
    // The frame must end before the next shape is made, so that the old object is really gone.
    world.Step();
  }
}

TEST_F(Queries, CurvedSurfacesAndTurnedShapesAreExact) {
  Sphere("ball", {0, 0, 0}, 0.5f);
  RaycastHit hit;
  // A ray grazing the sphere 0.49 off its centre.
  ASSERT_TRUE(Physics::Raycast({-5, 0.49f, 0}, {1, 0, 0}, hit));
  // Pythagoras in the plane z = 0: 0.25 - 0.2401 = 0.0099, whose root puts the hit at x of about
  // -0.0995.
  EXPECT_NEAR(hit.point.x, -std::sqrt(0.25f - 0.49f * 0.49f), 1e-5f);
  ExpectNear(hit.normal, hit.point / 0.5f, 1e-4f);

  auto* box = Place<BoxCollider>("turned", {10, 0, 0});
  box->size = {2, 2, 2};
  box->transform()->SetEulerAngles({0, 45, 0});
  ASSERT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, hit));
  // Turned by 45 degrees, the box points an edge at the ray, 1.414 from its centre instead of 1,
  // so the distance is about 3.586.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), kEps);
  // The ray meets the edge between two faces and either may supply the normal, so only the size of
  // x is checked.
  EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), kEps);

  auto* lying = Place<CapsuleCollider>("lying", {20, 0, 0});
  lying->direction = 0;
  lying->height = 4.0f;
  ASSERT_TRUE(Physics::Raycast({14, 0, 0}, {1, 0, 0}, hit));
  // Height includes the round ends: half of 4 puts the tip at x = 18, four units from the start at
  // 14.
  EXPECT_NEAR(hit.distance, 4.0f, kEps);
  ASSERT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, kEps);

  // A sphere swept past a box corner touches the rounded corner, not the grown box.
  auto* cube = Place<BoxCollider>("cube", {0, 0, 30});
  ASSERT_TRUE(Physics::SphereCast({-5, 0.8f, 30.8f}, 0.5f, {1, 0, 0}, hit));
  const float dy = 0.3f, dz = 0.3f, dx = std::sqrt(0.25f - dy * dy - dz * dz);
  // The sphere's centre passes the box edge 0.3 off in both y and z, which leaves sqrt(0.25 -
  // 0.18) = 0.265 in x and a distance of about 4.235. A box grown by the radius would be met at
  // 4.0 already.
  EXPECT_NEAR(hit.distance, 5.0f - 0.5f - dx, kEps);
  ExpectNear(hit.point, {-0.5f, 0.5f, 30.5f});
  EXPECT_EQ(hit.collider, cube);
  // The corner is sqrt(0.18) = 0.424 from the path, more than the radius 0.4, so the sweep passes.
  // A grown box would still be hit, since 0.3 is less than 0.4.
  EXPECT_FALSE(Physics::SphereCast({-5, 0.8f, 30.8f}, 0.4f, {1, 0, 0}, hit));
}

// A grid snap reads heights in thirds from the ground hit of a 2000-unit camera ray.
TEST_F(Queries, LongRaysKeepHeightsExact) {
  // The box is 1 high, so a centre at 1/3 - 0.5 puts its top at exactly a third.
  auto* ground = Place<BoxCollider>("ground", {3, 1.0f / 3.0f - 0.5f, 4}, "Grass");
  ground->size = {7, 1, 7};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3.3f, 1500, 4.6f}, {0, -1, 0.001f}, hit, 2000.0f, Layers::GetMask({"Grass"})));
  // Near 1500 neighbouring floats lie about 0.00012 apart, so a height taken from rounded values
  // of that size could miss this tolerance by far.
  EXPECT_NEAR(hit.point.y, 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(std::nearbyint(3 * hit.point.y), 1.0f);
}

TEST_F(Queries, MasksAndTriggerChoice) {
  // The spheres are created in order of distance, so one expected list serves both the overlaps,
  // which keep join order, and the casts, which sort by distance.
  Sphere("enemy", {0, 0, 3}, 0.5f, "Enemy");
  Sphere("enemyTrigger", {0, 0, 6}, 0.5f, "Enemy", true);
  Sphere("grass", {0, 0, 9}, 0.5f, "Grass");
  const uint32_t enemy = Layers::GetMask({"Enemy"});
  const uint32_t both = Layers::GetMask({"Enemy", "Grass"});
  using Q = QueryTriggerInteraction;
  struct Case {
    uint32_t mask;
    Q q;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {enemy, Q::Collide, {"enemy", "enemyTrigger"}},
      {enemy, Q::Ignore, {"enemy"}},
      {Layers::GetMask({"Grass"}), Q::Collide, {"grass"}},
      {both, Q::Ignore, {"enemy", "grass"}},
      {both, Q::Collide, {"enemy", "enemyTrigger", "grass"}},
      {0u, Q::Collide, {}},
      {Layers::GetMask({"Path"}), Q::Collide, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " triggers " << (c.q == Q::Collide));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 10.0f, c.mask, c.q)), c.expected);
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 6}, glm::vec3(10.0f), glm::quat(1, 0, 0, 0), c.mask, c.q)),
              c.expected);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.q)), c.expected);
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, -2}, 0.2f, {0, 0, 1}, 100.0f, c.mask, c.q)), c.expected);
    RaycastHit hit;
    const bool any = !c.expected.empty();
    // Stops the test on a mismatch, so that the collider below is read only after a real hit.
    ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.q), any);
    if (any) {
      EXPECT_EQ(hit.collider->name(), c.expected.front());
    }
    ASSERT_EQ(Physics::SphereCast({0, 0, -2}, 0.2f, {0, 0, 1}, hit, 100.0f, c.mask, c.q), any);
    if (any) {
      EXPECT_EQ(hit.collider->name(), c.expected.front());
    }
  }
  // The default sees triggers.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 1.0f).size(), 1u);
}

TEST_F(Queries, LengthLimitsAndBadInput) {
  Sphere("ball", {0, 0, 5}, 0.5f);  // surface at 4.5
  struct Case {
    float maxDistance;
    bool ray, sweep;  // sweep radius 0.25 reaches the ball at 4.25
  };
  // The ray needs 4.5 and the sweep 4.25, so a limit of 4.3 lets only the sweep through. Zero and
  // negative limits find nothing.
  const std::vector<Case> cases = {
      {4.2f, false, false}, {4.3f, false, true}, {4.6f, true, true}, {Physics::kInfinity, true, true},
      {0.0f, false, false}, {-1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDistance);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance), c.ray);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance).size(), c.ray ? 1u : 0u);
    RaycastHit hit;
    EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, c.maxDistance), c.sweep);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.25f, {0, 0, 1}, c.maxDistance).size(), c.sweep ? 1u : 0u);
  }
  RaycastHit hit;
  // Direction length does not matter; a zero or broken one finds nothing.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 40}, hit, 4.6f));
  // Distance is in world units: a direction 40 long still gives 5 - 0.5 = 4.5, and the limit of
  // 4.6 is measured the same way.
  EXPECT_NEAR(hit.distance, 4.5f, kEps);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1.0f).empty());
  EXPECT_TRUE(Physics::OverlapSphere({NAN, 0, 5}, 1.0f).empty());
  // The ray points away.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Queries, StartingInside) {
  Sphere("around", {0, 0, 0}, 2.0f);
  Sphere("ahead", {0, 0, 5}, 0.5f);
  RaycastHit hit;
  // A ray never hits what it starts in.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "ahead");
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), std::vector<std::string>{"ahead"});
  // A sweep touches it at once.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 1}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "around");
  EXPECT_EQ(hit.distance, 0.0f);
  // With no travel there is no surface contact to report, so the point is the sweep's starting
  // centre and the normal faces back along the sweep.
  ExpectNear(hit.point, {0, 0, 1});
  ExpectNear(hit.normal, {0, 0, -1});
  // The sphere touched at the start comes first with distance 0, and the sweep still goes on to
  // find the one ahead.
  EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 1}, 0.5f, {0, 0, 1})), (std::vector<std::string>{"around", "ahead"}));
}

TEST_F(Queries, ResultOrder) {
  // Created far ones first: casts sort by distance, overlaps keep the join order.
  Sphere("far", {0, 0, 9}, 0.5f);
  Sphere("near", {0, 0, 3}, 0.5f);
  Sphere("twinA", {0, 0, 6}, 0.5f);
  Sphere("twinB", {0, 0, 6}, 0.5f);
  // The rays meet them at 2.5, 5.5, 5.5 and 8.5; the twins tie and keep the order in which they
  // joined.
  const std::vector<std::string> byDistance = {"near", "twinA", "twinB", "far"};
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), byDistance);
  EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1})), byDistance);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 4.0f)), (std::vector<std::string>{"far", "near", "twinA", "twinB"}));
  // Equal distances go to the earlier collider, also for the first hit.
  RaycastHit hit;
  // Seen from the side both twins lie 4.5 away, so only the join order can decide.
  ASSERT_TRUE(Physics::Raycast({-5, 0, 6}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "twinA");

  // Rejoining counts as joining last.
  GameObject* far = world.scene().Find("far");
  // Switching off and on with no step between is enough to lose the old place in the order.
  far->SetActive(false);
  far->SetActive(true);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 4.0f)), (std::vector<std::string>{"near", "twinA", "twinB", "far"}));
}

// The same world, built twice, answers every query the same way.
TEST_F(Queries, SameWorldSameAnswers) {
  // The world and the number state are both local to the lambda, so the second run starts from the
  // same point as the first.
  auto run = [] {
    TestWorld w;
    uint32_t state = 12345;
    auto next = [&state] {
      // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
      // run.
      state = state * 1664525u + 1013904223u;
      // Keeps the upper 24 bits, which a float holds exactly, and scales them to at least 0 and
      // below 1.
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
      GameObject* g = w.Create("c" + std::to_string(i));
      g->transform()->SetPosition({next() * 40, next() * 2, next() * 40});
      if (i % 3 == 0)
        g->AddComponent<BoxCollider>()->size = {next() + 0.2f, next() + 0.2f, next() + 0.2f};
      else
        g->AddComponent<SphereCollider>()->radius = next() + 0.1f;
    }
    std::string out;
    for (int i = 0; i < 100; ++i) {
      const glm::vec3 p(next() * 40, next() * 2, next() * 40);
      // Directions are level and of varying length; the 20-unit limit does not depend on that
      // length.
      const glm::vec3 d(next() - 0.5f, 0, next() - 0.5f);
      for (Collider* c : Physics::OverlapSphere(p, 3.0f)) out += c->name() + ",";
      for (const RaycastHit& h : Physics::SphereCastAll(p, 0.3f, d, 20.0f))
        out += h.collider->name() + std::to_string(h.distance) + ";";
    }
    return out;
  };
  const std::string first = run();
  // Guards against a hollow pass: two runs that found nothing would also be equal.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace tw::testing
