// Trigger-enter events after each fixed step: once per new contact, to the trigger's
// own object, stopping when a hook ends the trigger.
#include <memory>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tw::testing {
namespace {

class Recorder final : public Component {
  TW_COMPONENT(Recorder)

 public:
  // Shared, so that it can be read after a hook destroyed its object.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& entered = *log;
  bool destroyOnEnter = false;
  Recorder() = default;
  Recorder(const Recorder& o) : Component(o), log(std::make_shared<std::vector<std::string>>()), entered(*log) {}
  void OnTriggerEnter(Collider* other) override {
    entered.push_back(other->name());
    if (destroyOnEnter) Destroy(gameObject());
  }
};

class Triggers : public PhysicsFixture {
 protected:
  Recorder* Mine(const glm::vec3& p) {
    SphereCollider* c = Sphere("mine", p, 0.5f, "Mine", true);
    return c->gameObject()->AddComponent<Recorder>();
  }
};

TEST_F(Triggers, EnterOncePerNewContact) {
  Recorder* mine = Mine({0, 0, 0});
  SphereCollider* enemy = Sphere("enemy", {3, 0, 0}, 0.25f, "Enemy");
  Recorder* enemyHooks = enemy->gameObject()->AddComponent<Recorder>();

  // Walk in 0.25 per fixed step: contact from x = 0.75.
  std::vector<int> enteredAt;
  for (int step = 0; step < 20; ++step) {
    enemy->transform()->SetPosition({3.0f - 0.25f * step, 0, 0});
    const size_t before = mine->entered.size();
    world.Step();
    if (mine->entered.size() > before) enteredAt.push_back(step);
  }
  // In at step 9 (x = 0.75), out past x = -0.75 at step 16.
  EXPECT_EQ(enteredAt, std::vector<int>{9});
  EXPECT_EQ(mine->entered, std::vector<std::string>{"enemy"});
  // The entering object is not told.
  EXPECT_TRUE(enemyHooks->entered.empty());

  // Back in: a new contact.
  enemy->transform()->SetPosition({0, 0, 0});
  world.Step();
  EXPECT_EQ(mine->entered.size(), 2u);
  // Leaving and rejoining the world counts as new as well.
  enemy->gameObject()->SetActive(false);
  world.Step();
  enemy->gameObject()->SetActive(true);
  world.Step();
  EXPECT_EQ(mine->entered.size(), 3u);
  world.Steps(3);
  EXPECT_EQ(mine->entered.size(), 3u);
}

TEST_F(Triggers, WhoHearsOfAContact) {
  Recorder* mine = Mine({0, 0, 0});
  // Already there when the trigger joins; another trigger; a collider of the mine itself.
  SphereCollider* enemy = Sphere("enemy", {0.5f, 0, 0}, 0.25f, "Enemy");
  SphereCollider* other = Sphere("otherTrigger", {-0.5f, 0, 0}, 0.25f, "Default", true);
  Recorder* otherHooks = other->gameObject()->AddComponent<Recorder>();
  mine->gameObject()->AddComponent<BoxCollider>();
  // Far away: nothing.
  Sphere("far", {10, 0, 0});
  world.Step();
  EXPECT_EQ(mine->entered, (std::vector<std::string>{"enemy", "otherTrigger"}));
  EXPECT_EQ(otherHooks->entered, (std::vector<std::string>{"mine", "mine"}));  // both mine colliders
  (void)enemy;

  // No fixed step in a frame (time stopped): no check.
  Time::timeScale = 0.0f;
  Sphere("late", {0, 0.5f, 0}, 0.25f);
  world.Step();
  EXPECT_EQ(mine->entered.size(), 2u);
  Time::timeScale = 1.0f;
  world.Step();
  EXPECT_EQ(mine->entered.back(), "late");
}

TEST_F(Triggers, AHookThatEndsTheTriggerStopsItsEvents) {
  Recorder* mine = Mine({0, 0, 0});
  mine->destroyOnEnter = true;
  const auto first = mine->log;
  const auto second = mine->gameObject()->AddComponent<Recorder>()->log;
  Sphere("a", {0.5f, 0, 0}, 0.25f);
  Sphere("b", {-0.5f, 0, 0}, 0.25f);
  world.Step();
  // Exploded on the first enemy: not twice, and not to its other hook either.
  EXPECT_EQ(*first, std::vector<std::string>{"a"});
  EXPECT_TRUE(second->empty());

  // Disabled hooks hear nothing.
  Recorder* quiet = Mine({10, 0, 0});
  quiet->SetEnabled(false);
  Sphere("c", {10.5f, 0, 0}, 0.25f);
  world.Step();
  EXPECT_TRUE(quiet->entered.empty());
}

// Triggers that nobody on their object listens to (an enemy's body) stop being checked
// after their first contact; a listener added later hears the contacts of that moment.
TEST_F(Triggers, AnUnheardTriggerIsCheckedAgainOnceAListenerJoins) {
  SphereCollider* body = Sphere("walker", {0, 0, 0}, 0.5f, "Enemy", true);
  Sphere("ground", {0.5f, 0, 0}, 0.25f);
  world.Steps(3);
  Recorder* late = body->gameObject()->AddComponent<Recorder>();
  world.Step();
  EXPECT_EQ(late->entered, std::vector<std::string>{"ground"});
  world.Steps(2);
  EXPECT_EQ(late->entered.size(), 1u);
  Sphere("stone", {-0.5f, 0, 0}, 0.25f);
  world.Step();
  EXPECT_EQ(late->entered, (std::vector<std::string>{"ground", "stone"}));
}

}  // namespace
}  // namespace tw::testing
