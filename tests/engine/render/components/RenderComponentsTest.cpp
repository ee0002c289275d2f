// The render components without a window: registration, the active lists, particles
// in game time, line points, primitive meshes and UTF-8 decoding.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/ActiveList.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Utf8.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Checks the parts of rendering that need no window by reading their state directly. The component
// tests change fields in a small test world and move game time with Step or Run, while the mesh
// and UTF-8 tests compare the results of plain functions. The active lists and the random stream
// are shared by the whole process, so tests on them compare with a value taken beforehand instead
// of a fixed one.
TEST(RenderComponents, RegisterByNameAndCopyWithTheirFields) {
  RegisterRenderComponents();
  for (const char* name : {"Model", "LineStrip", "ParticleSystem", "Light", "Beam", "TrailRenderer"})
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
  Model m;
  m.primitives.push_back({PrimitiveShape::Cone, {0, 1, 0}, {0, 45, 0}, {1, 2, 1}, {1, 0, 0, 1}});
  auto copy = m.Clone();
  // Clone hands back a base pointer, and the cast shows that the copy is still a Model.
  const auto* mc = dynamic_cast<Model*>(copy.get());
  ASSERT_NE(mc, nullptr);
  ASSERT_EQ(mc->primitives.size(), 1u);
  EXPECT_EQ(mc->primitives[0].shape, PrimitiveShape::Cone);
}

TEST(RenderComponents, JoinTheActiveListWhileEnabledAndLeaveWhenDestroyed) {
  testing::TestWorld world;
  const size_t before = ActiveList<Model>::Items().size();
  GameObject* g = world.Create("enemy");
  auto* m = g->AddComponent<Model>();
  EXPECT_EQ(ActiveList<Model>::Items().size(), before + 1);
  g->SetActive(false);
  EXPECT_EQ(ActiveList<Model>::Items().size(), before);
  g->SetActive(true);
  // An object that is switched on again joins at the end of the list, so the order of the list can
  // change while the game runs.
  EXPECT_EQ(ActiveList<Model>::Items().back(), m);
  Destroy(g);
  // The list is checked only after a step, so nothing is promised about it directly after Destroy.
  world.Step();
  EXPECT_EQ(ActiveList<Model>::Items().size(), before);
}

TEST(ParticleSystem, EmitsInGameTimeStopsAndFadesOut) {
  testing::TestWorld world;
  GameObject* g = world.Create("flame");
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->emissionRate = 50;
  ps->lifetime = 0.5f;
  ps->Play();
  world.Run(0.4f);
  const int live = ps->particleCount();
  // 50 a second for 0.4 seconds gives about 20 particles, none yet past the lifetime of 0.5. The
  // low limit allows for how the time divides into steps.
  EXPECT_GT(live, 10);
  EXPECT_TRUE(ps->isEmitting());

  // Speed 0: nothing moves, nothing is born or dies.
  Time::timeScale = 0;
  // One second is twice the lifetime, so if real time counted, the particles alive now would all
  // be gone.
  world.Run(1.0f);
  EXPECT_EQ(ps->particleCount(), live);
  Time::timeScale = 1;

  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Stop ends only the births. The system counts as playing until its last particle has died, so
  // code that waits for an effect to end must ask isPlaying, not isEmitting.
  EXPECT_TRUE(ps->isPlaying());
  world.Run(0.2f);
  EXPECT_GT(ps->particleCount(), 0) << "live particles outlast Stop";
  // With the 0.2 seconds above this makes 0.7 since Stop, longer than the 0.5 any particle can
  // live.
  world.Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, BurstOnceWithoutLoopingAndRespectsTheCap) {
  testing::TestWorld world;
  auto* ps = world.Create("blast")->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  ps->burstCount = 40;
  ps->maxParticles = 25;
  ps->looping = false;
  ps->duration = 0.1f;
  ps->lifetime = 0.3f;
  ps->Play();
  // The burst comes from Play itself, before any time passes, and its 40 are cut to the cap of 25.
  // The emission rate of 0 keeps other births out of the count.
  EXPECT_EQ(ps->particleCount(), 25);
  world.Run(0.2f);
  EXPECT_FALSE(ps->isEmitting());
  // 0.5 seconds have now passed, more than the 0.3 the burst's particles live.
  world.Run(0.3f);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, LeavesTheRunsRandomStreamAlone) {
  testing::TestWorld world;
  const uint64_t before = Random::State();
  auto* ps = world.Create("cloud")->AddComponent<ParticleSystem>();
  ps->shape = ParticleShape::Sphere;
  // A large burst in a random shape needs many random numbers. If they came from the game's own
  // stream, adding an effect would change the outcome of a seeded run.
  ps->burstCount = 100;
  ps->Play();
  world.Run(0.5f);
  EXPECT_EQ(Random::State(), before);
}

TEST(LineStrip, LocalPointsFollowTheObjectAndBadIndicesAreIgnored) {
  testing::TestWorld world;
  GameObject* g = world.Create("ring");
  g->transform()->SetPosition({10, 0, 0});
  auto* l = g->AddComponent<LineStrip>();
  l->useWorldSpace = false;
  l->MakeCircle(2, 16);
  EXPECT_TRUE(l->loop);
  ASSERT_EQ(l->positionCount(), 16);
  // The first point lies at local x = 2, and the object at x = 10 carries it to 12.
  EXPECT_NEAR(l->WorldPoints()[0].x, 12, 1e-5);
  // -1 and 16 are the nearest indices outside the valid 0 to 15. A write that got through would
  // leave a 99 in the points.
  l->SetPosition(-1, {99, 99, 99});
  l->SetPosition(16, {99, 99, 99});
  for (const auto& p : l->points) EXPECT_LT(p.x, 99);
}

TEST(PrimitiveMesh, EveryShapeIsClosedTrianglesFacingOutward) {
  for (int s = 0; s < kPrimitiveShapeCount; ++s) {
    const auto shape = static_cast<PrimitiveShape>(s);
    const auto verts = PrimitiveMesh::Build(shape);
    ASSERT_FALSE(verts.empty());
    // The vertices are a plain list without indices, three to a triangle.
    ASSERT_EQ(verts.size() % 3, 0u);
    for (size_t i = 0; i < verts.size(); i += 3) {
      const glm::vec3 centroid = (verts[i].position + verts[i + 1].position + verts[i + 2].position) / 3.0f;
      const glm::vec3 n = verts[i].normal;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      // A plane has no inside, so it only has to face up. The wedge's right-angled cross-section
      // has its centre a third of the way in from the two square sides: -1/2 + 1/3 = -1/6 on both
      // axes.
      if (shape == PrimitiveShape::Plane)
        EXPECT_GT(n.y, 0.99f);
      else
        // Outward: the normal points away from the shape's inside. The wedge's centre
        // of volume sits low and back, so test against it.
        EXPECT_GT(glm::dot(n, centroid - (shape == PrimitiveShape::Wedge ? glm::vec3(0, -1.0f / 6, -1.0f / 6)
                                                                           : glm::vec3(0))),
                  0.0f)
            << "shape " << s << " triangle " << i / 3;
      // Every shape fits a cube of side 1 around the origin, which makes a primitive's scale its
      // full size in units.
      for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(verts[i + k].position[axis]), 0.5f + 1e-5f);
    }
  }
}

TEST(Utf8, DecodesChineseAndReplacesMalformedBytesOneByOne) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // The malformed cases expect one replacement character per bad byte, not one per broken
  // sequence. The four-byte case must give a single element, as char32_t holds the whole code
  // point.
  const Case cases[] = {
      {"塔", U"塔"},
      {"a拓b", U"a拓b"},
      {"\xE5\xA1", U"\uFFFD\uFFFD"},          // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"x\xFFy", U"x\uFFFDy"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tw
