// The game's own enemy templates: all 22 load cleanly and are wired up (movement, body,
// collider on the enemy layer, cries), and a death cry of the real content releases its brood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Model.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/enemies/BattleCry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// Loads the game's real enemy templates from the source tree and checks how they are put together,
// then kills a live copy of one to see its death cry at work. This list decides what is tested:
// PathOf turns each name into a template path, so a new enemy is covered only once its name is
// added here. The template checks need just the loaded content, while the death test also sets up
// physics and managers.
const char* const kKinds[] = {"level1Enemy",  "level3Enemy",  "level5Enemy",  "level7Enemy",  "level9Enemy",
                              "level12Enemy", "level16Enemy", "level18Enemy", "level20Enemy", "level21Enemy",
                              "level23Enemy", "level26Enemy", "level28Enemy", "level30Enemy", "level32Enemy",
                              "level36Enemy", "level38Enemy", "level40Enemy", "level15Boss",  "level25Boss",
                              "level35Boss",  "level45Boss"};

std::string PathOf(const std::string& kind) { return "templates/enemies/" + kind + ".json"; }

class EnemyContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types are registered before the content is loaded, because the templates are
    // made of them.
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterGameComponents();
    world.LoadContent(TestWorld::SourcePath("content"));
  }
  TestWorld world;
};

TEST_F(EnemyContentTest, EveryKindLoadsWiredUp) {
  const int enemyLayer = Layers::NameToLayer("Enemy");
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    GameObject* t = world.content().GetTemplate(PathOf(kind));
    // A failed assertion ends the whole test, so the kinds after it go unchecked; without it the
    // next line would use a null pointer.
    ASSERT_NE(t, nullptr);
    Enemy* e = t->GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    // The reference must point to the pathfinder on this same object, not merely to some
    // pathfinder.
    EXPECT_EQ(e->pathfinder.Get(), t->GetComponent<Pathfinder>());
    EXPECT_TRUE(e->renderer);
    EXPECT_EQ(t->layer(), enemyLayer);
    EXPECT_NE(t->GetComponent<SphereCollider>(), nullptr);
    EXPECT_GT(e->baseHealth, 0);
    EXPECT_GT(e->baseSpeed, 0);
    for (const Ref<BattleCry>& cry : e->battleCries) {
      // An empty entry in the list counts as a failure. A cry whose mask lacked the enemy layer
      // would not find the enemies it is meant for.
      ASSERT_TRUE(cry);
      EXPECT_TRUE(cry->enemyLayerMask.Contains(enemyLayer));
    }
  }
  // Comparing with an empty list, rather than asking for its size, prints the messages when
  // something went wrong.
  EXPECT_EQ(world.content().Errors(), std::vector<std::string>{});
}

TEST_F(EnemyContentTest, BroodmotherReleasesHerRunnersOnDeath) {
  world.runtime().AddOwnedSystem(std::make_unique<PhysicsWorld>());
  world.Create("MonsterManager")->AddComponent<MonsterManager>();
  SpawnManager* director = world.Create("SpawnManager")->AddComponent<SpawnManager>();
  world.Step();
  GameObject* copy =
      Instantiate(world.content().GetTemplate(PathOf("level18Enemy")), glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
  Enemy* mother = copy->GetComponent<Enemy>();
  // No spawner made this copy, so its stats are set by hand and it is entered in the director's
  // list here.
  mother->SetStats();
  director->currentEnemies.Add(Ref<Enemy>(mother));
  world.Step();
  // With multipliers of 1 nothing is lost when damage carries over, so base health plus base armor
  // is enough to kill. The zeros leave out stacks, slow, critical hits and stun.
  mother->TakeDamage(TowerType::Crossbow, mother->baseHealth + mother->baseArmor, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(mother->dead);
  std::vector<std::string> released;
  // No frame runs after the blow, so the brood has to join the list during the killing call
  // itself, and the mother has to be off it already.
  for (const Ref<Enemy>& e : director->currentEnemies.Snapshot())
    if (e) released.push_back(e->gameObject()->name);
  EXPECT_EQ(released, (std::vector<std::string>{"level3Enemy", "level3Enemy", "level3Enemy"}));
}

}  // namespace
}  // namespace tw::testing
