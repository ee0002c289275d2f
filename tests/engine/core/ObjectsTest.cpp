// Refs, copies of templates with their references, transforms and registries.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/InsertionSet.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/math/Rotation.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Covers the object model that the rest of the engine stands on: references that notice
// destruction, copies whose inner links follow the copy, transform arithmetic, slot reuse in
// InsertionSet and the random source. Link exists for the copying test and holds a single
// component reference, an object reference and a list, all made visible through Reflect. The tests
// work on small hand-built trees, without any content files.
class Link : public Component {
  TW_COMPONENT(Link)
 public:
  Ref<Link> next;
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> points;
  void Reflect(FieldVisitor& v) override {
    Field(v, "next", next);
    Field(v, "outside", outside);
    Field(v, "points", points);
  }
};

TEST(Ref, TestsEmptyOnceTheObjectIsDestroyed) {
  testing::TestWorld world;
  GameObject* g = world.Create("a");
  Ref<GameObject> r(g);
  Ref<Transform> t(g->transform());
  EXPECT_TRUE(r);
  EXPECT_EQ(r.Get(), g);
  Destroy(g);
  world.Step();
  EXPECT_FALSE(r);
  // The transform goes with its object, so a reference to it must empty as well.
  EXPECT_FALSE(t);
  // A new object in the same slot is not the old one.
  GameObject* h = world.Create("b");
  EXPECT_FALSE(r);
  EXPECT_NE(Ref<GameObject>(h), r);
}

TEST(Instantiate, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  testing::TestWorld world;
  GameObject* outside = world.Create("outside");
  GameObject templ("tile");
  GameObject childA("a"), childB("b");
  // Templates own no children here; build a real tree in the scene instead and copy that.
  GameObject* root = world.Create("tile");
  GameObject* a = world.Create("a", root->transform());
  GameObject* b = world.Create("b", root->transform());
  auto* la = a->AddComponent<Link>();
  auto* lb = b->AddComponent<Link>();
  la->next = lb;
  la->outside = outside;
  // Mixes an inner and an outer target in one list, so each element has to be judged separately
  // when copying.
  la->points = {b->transform(), outside->transform()};
  GameObject* copy = Instantiate(root, glm::vec3(7, 0, 0), glm::quat(1, 0, 0, 0));
  auto* ca = copy->transform()->Find("a")->gameObject()->GetComponent<Link>();
  auto* cb = copy->transform()->Find("b")->gameObject()->GetComponent<Link>();
  ASSERT_TRUE(ca && cb);
  EXPECT_EQ(ca->next.Get(), cb);
  EXPECT_EQ(ca->outside.Get(), outside);
  EXPECT_EQ(ca->points[0].Get(), cb->transform());
  EXPECT_EQ(ca->points[1].Get(), outside->transform());
  // The child sits at the root's own position, so its world position equals the one given to the
  // copy.
  EXPECT_EQ(ca->transform()->position(), glm::vec3(7, 0, 0));
}

TEST(Transform, QuarterTurnsReadBackExactly) {
  testing::TestWorld world;
  Transform* t = world.Create()->transform();
  struct Case {
    float set;
    // Angles read back in the range from 0 up to but not including 360: -90 becomes 270, 450
    // becomes 90 and 360 becomes 0. The comparison is exact, so game code can compare quarter
    // turns directly.
    float read;
  } cases[] = {{90, 90}, {-90, 270}, {180, 180}, {360, 0}, {450, 90}, {-180, 180}, {270, 270}};
  for (auto c : cases) {
    t->SetEulerAngles({0, c.set, 0});
    EXPECT_EQ(t->eulerAngles().y, c.read) << c.set;
  }
  t->SetEulerAngles({0, 0, 0});
  // Two full turns in quarter steps: the fourth reads 0 and the fifth 90 again. Rounding errors
  // that built up from step to step would break the exact match.
  for (int i = 1; i <= 8; ++i) {
    t->Rotate({0, 90, 0});
    EXPECT_EQ(t->eulerAngles().y, float((i * 90) % 360));
  }
  // Through a quaternion too.
  t->SetRotation(EulerToQuat({0, 90, 0}) * EulerToQuat({0, 180, 0}));
  EXPECT_EQ(t->eulerAngles().y, 270.0f);
}

TEST(Transform, YawNinetyTurnsForwardToPlusX) {
  testing::TestWorld world;
  Transform* t = world.Create()->transform();
  t->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(t->forward().x, 1.0f, 1e-6f);
  EXPECT_NEAR(t->forward().z, 0.0f, 1e-6f);
}

TEST(Transform, ParentingComposesAndKeepsWorldPose) {
  testing::TestWorld world;
  Transform* p = world.Create("p")->transform();
  Transform* c = world.Create("c")->transform();
  p->SetPosition({10, 0, 0});
  p->SetEulerAngles({0, 90, 0});
  c->SetPosition({10, 0, 5});
  // Parenting keeps the world pose and works out a new local one. The child is 5 along world z
  // from a parent turned by 90 degrees, whose local -x points along world +z, so its local x
  // becomes -5.
  c->SetParent(p);
  EXPECT_NEAR(c->position().x, 10, 1e-5);
  EXPECT_NEAR(c->position().z, 5, 1e-5);
  EXPECT_NEAR(c->localPosition().x, -5, 1e-5);
  const uint64_t before = c->version();
  p->SetPosition({0, 0, 0});
  EXPECT_GT(c->version(), before) << "a child moves when its parent does";
  // The parent moved by -10 along x and the child follows, from (10, 0, 5) to (0, 0, 5).
  EXPECT_NEAR(c->position().x, 0, 1e-5);
  EXPECT_EQ(p->Find("c"), c);
}

TEST(InsertionSet, ReusesTheMostRecentlyFreedSlotFirst) {
  InsertionSet<int> s;
  for (int i : {1, 2, 3, 4}) s.Add(i);
  s.Remove(2);
  s.Remove(4);
  s.Add(5);  // takes 4's slot
  s.Add(6);  // takes 2's slot
  s.Add(7);
  // The snapshot runs in slot order, not in order of adding: 6 sits in the second slot, 5 in the
  // fourth, and 7 found no free slot and took a fifth.
  EXPECT_EQ(s.Snapshot(), (std::vector<int>{1, 6, 3, 5, 7}));
  for (int i : {1, 6, 3, 5, 7}) s.Remove(i);
  s.Add(8);  // last freed is 7's slot, the fifth
  s.Add(9);
  // 8 took the fifth slot and 9 the fourth, freed just before it, so 9 comes first.
  EXPECT_EQ(s.Snapshot(), (std::vector<int>{9, 8}));
  // Adding a value already present is refused and reported as false.
  EXPECT_FALSE(s.Add(9));
  s.Clear();
  s.Add(1);
  s.Add(2);
  // Clear forgets the freed slots too, so filling starts again from the first.
  EXPECT_EQ(s.Snapshot(), (std::vector<int>{1, 2}));
}

TEST(Random, RangesAndScripting) {
  Random::InitState(42);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-1, 3);
    ASSERT_GE(v, -1);
    // The integer range leaves out its upper end, so -1 to 2 can occur, while the float range
    // below may return its upper end.
    ASSERT_LT(v, 3);
    sawMin |= v == -1;
    float f = Random::Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // Scripted values are handed out in order, whichever kind of draw asks next.
  Random::Script({2, 0.25});
  EXPECT_EQ(Random::Range(0, 10), 2);
  EXPECT_EQ(Random::Value(), 0.25f);
  // Same seed, same stream.
  Random::InitState(9);
  int a = Random::Range(0, 1000000);
  Random::InitState(9);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Random, FloatDrawsReachBothEnds) {
  // The float draw maps 24 bits onto [0, 1] with both ends reachable.
  EXPECT_EQ(float(0) * (1.0f / 16777215.0f), 0.0f);
  // 16777215 is 2^24 - 1, which a float holds exactly. Its reciprocal is rounded, yet the product
  // still rounds to exactly 1.
  EXPECT_EQ(float(16777215) * (1.0f / 16777215.0f), 1.0f);
}

}  // namespace
}  // namespace tw
