// The floating-text pool: a text handed back is free of whatever it followed.
#include <gtest/gtest.h>

#include "game/presentation/DamageNumber.h"
#include "game/presentation/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// Spawns a floating text from the pool, hangs it under another object, hands it back, then
// destroys that object and checks that the next spawn returns the very same text.
TEST(ObjectPool, APooledTextNoLongerFollowsNorDiesWithItsOldParent) {
  TestWorld world;
  GameObject numberTemplate("number");
  numberTemplate.AddComponent<DamageNumber>();
  auto* pool = world.Create("ObjectPool")->AddComponent<ObjectPool>();
  pool->damageNumberTemplate = &numberTemplate;
  world.Step();

  GameObject* crier = world.Create("crier");
  GameObject* text = pool->SpawnDamageNumber({0, 1, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(text);
  text->transform()->SetParent(crier->transform());
  pool->PoolDamageNumber(text);
  EXPECT_EQ(text->transform()->parent(), nullptr);

  // The Ref can still be tested once the crier is destroyed, so a text lost with it stops the test
  // before the raw pointer is compared.
  const Ref<GameObject> pooled(text);
  Destroy(crier);
  world.Step();
  ASSERT_TRUE(pooled) << "the crier's end is not the pooled text's";
  EXPECT_EQ(pool->SpawnDamageNumber({5, 1, 5}, glm::quat(1, 0, 0, 0)), text) << "reused";
}

}  // namespace
}  // namespace tw::testing
