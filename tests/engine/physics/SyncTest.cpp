// Colliders follow their objects: moves, turns, scales and parents are seen by the very
// next query; destroyed, inactive and template colliders are never seen.
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tw::testing {
namespace {

using Sync = PhysicsFixture;

float RayDistance(const glm::vec3& from, const glm::vec3& dir) {
  RaycastHit hit;
  return Physics::Raycast(from, dir, hit) ? hit.distance : -1.0f;
}

TEST_F(Sync, PoseChangesSeenByTheNextQuery) {
  SphereCollider* ball = Sphere("ball", {0, 0, 5}, 0.5f);
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 4.5f, 1e-4f);

  // Inside one fixed step, with no frame in between.
  ball->transform()->SetPosition({0, 0, 8});
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 7.5f, 1e-4f);
  ball->transform()->SetLocalScale({1, 3, 2});  // the largest axis scales a sphere
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 6.5f, 1e-4f);

  // Parenting: moving the parent moves the child's collider; the centre is in local space.
  GameObject* parent = world.Create("parent");
  auto* box = Place<BoxCollider>("child", {0, 0, 0});
  box->center = {0, 0, 1};
  box->transform()->SetParent(parent->transform(), false);
  parent->transform()->SetPosition({20, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});  // local +z now points along world +x
  parent->transform()->SetLocalScale({2, 2, 2});
  // Centre at (22, 0, 0), half size 1.
  EXPECT_NEAR(RayDistance({10, 0, 0}, {1, 0, 0}), 11.0f, 1e-4f);
  EXPECT_NEAR(RayDistance({22, 10, 0}, {0, -1, 0}), 9.0f, 1e-4f);

  // A changed layer too.
  const uint32_t enemy = Layers::GetMask({"Enemy"});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 0.1f, enemy).empty());
  ball->gameObject()->SetLayer(Layers::NameToLayer("Enemy"));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 0.1f, enemy).size(), 1u);
}

TEST_F(Sync, DeepHierarchyFollowsEveryAncestor) {
  // Changes in a row with no query between them, at every level of a three-deep chain.
  GameObject* top = world.Create("top");
  GameObject* mid = world.Create("mid");
  mid->transform()->SetParent(top->transform(), false);
  auto* ball = Place<SphereCollider>("ball", {0, 0, 0});
  ball->transform()->SetParent(mid->transform(), false);
  EXPECT_NEAR(RayDistance({0, 0, -10}, {0, 0, 1}), 9.5f, 1e-4f);

  const struct {
    glm::vec3 top, mid, ball;
  } cases[] = {{{0, 0, 5}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 5}, {0, 0, 2}, {0, 0, 0}},
               {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    ball->transform()->SetLocalPosition(c.ball);
    mid->transform()->SetLocalPosition(c.mid);
    top->transform()->SetLocalPosition(c.top);
    EXPECT_NEAR(RayDistance({0, 0, -10}, {0, 0, 1}), 9.5f + c.top.z + c.mid.z + c.ball.z, 1e-4f);
  }
  // Re-parenting under an object that moved unseen.
  GameObject* other = world.Create("other");
  other->transform()->SetPosition({0, 0, 7});
  ball->transform()->SetParent(other->transform(), false);
  EXPECT_NEAR(RayDistance({0, 0, -10}, {0, 0, 1}), 16.5f, 1e-4f);
}

TEST_F(Sync, FieldChanges) {
  // Fields set right after AddComponent count before the first query.
  SphereCollider* ball = Sphere("ball", {0, 0, 5}, 2.0f);
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 3.0f, 1e-4f);
  // A field written directly later: at SyncTransforms.
  ball->radius = 1.0f;
  Physics::SyncTransforms();
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 4.0f, 1e-4f);
  // Through a setter: at the very next query, also across a step.
  ball->SetRadius(1.5f);
  EXPECT_NEAR(RayDistance({0, 0, 0}, {0, 0, 1}), 3.5f, 1e-4f);
  ball->SetTrigger(true);
  world.Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers,
                                QueryTriggerInteraction::Ignore));
  // A moved collider re-reads its fields too.
  auto* box = Place<BoxCollider>("box", {0, 0, 20});
  EXPECT_NEAR(RayDistance({0, 0, 10}, {0, 0, 1}), 9.5f, 1e-4f);
  box->size = {4, 4, 4};
  box->transform()->SetPosition({0, 0, 21});
  EXPECT_NEAR(RayDistance({0, 0, 10}, {0, 0, 1}), 9.0f, 1e-4f);
}

TEST_F(Sync, DestroyedInactiveAndTemplatesNeverSeen) {
  SphereCollider* a = Sphere("a", {0, 0, 0});
  SphereCollider* b = Sphere("b", {0, 0, 0});
  SphereCollider* c = Sphere("c", {0, 0, 0});
  Sphere("d", {0, 0, 0});
  EXPECT_EQ(physics().ColliderCount(), 4u);

  Destroy(a->gameObject());       // gone at the end of the frame, unseen at once
  b->gameObject()->SetActive(false);
  c->SetEnabled(false);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), std::vector<std::string>{"d"});
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, -5}, {0, 0, 1})), std::vector<std::string>{"d"});
  world.Step();
  EXPECT_EQ(physics().ColliderCount(), 1u);

  b->gameObject()->SetActive(true);
  c->SetEnabled(true);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"d", "b", "c"}));

  // A parent's deactivation takes its children's colliders along.
  GameObject* parent = world.Create("parent");
  b->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"d", "c"}));

  // Templates never join; their copies do.
  GameObject tmpl("template");
  tmpl.AddComponent<SphereCollider>();
  EXPECT_EQ(physics().ColliderCount(), 2u);
  GameObject* copy = Instantiate(&tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(physics().ColliderCount(), 3u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).back()->gameObject(), copy);
}

TEST_F(Sync, ComponentsRegisteredByName) {
  RegisterPhysicsComponents();
  for (const char* name : {"SphereCollider", "BoxCollider", "CapsuleCollider"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<Component> c = ComponentRegistry::Create(name);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->TypeName(), name);
    EXPECT_NE(dynamic_cast<Collider*>(c.get()), nullptr);
  }
  // A copied collider carries its fields but none of the original's world membership.
  SphereCollider* ball = Sphere("ball", {0, 0, 0}, 2.0f, "Default", true);
  GameObject* copy = Instantiate(ball->gameObject(), {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* copied = copy->GetComponent<SphereCollider>();
  EXPECT_EQ(copied->radius, 2.0f);
  EXPECT_TRUE(copied->isTrigger);
  Destroy(ball->gameObject());
  world.Step();
  EXPECT_TRUE(copied->inWorld());
  EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 0}, 0.1f)), std::vector<std::string>{copy->name});
}

}  // namespace
}  // namespace tw::testing
