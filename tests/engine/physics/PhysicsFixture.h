// A headless world with the project's layer names and shorthands to place colliders.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

// Gives each physics test a fresh world and named layers, and builds objects that carry one
// collider. Place sets layer and position before it adds the collider; Sphere builds on it and
// sets the radius. Names turns query results into strings in their given order, so comparing them
// checks the order too.
class PhysicsFixture : public ::testing::Test {
 public:
  // Place looks layers up by name, so the names must exist before a test body runs.
  PhysicsFixture() {
    Layers::SetName(8, "Path");
    Layers::SetName(9, "Grass");
    Layers::SetName(10, "Enemy");
    Layers::SetName(12, "Building");
    Layers::SetName(16, "Mine");
  }
  // Layer names are static state that outlives the fixture; without the reset they would reach
  // later tests.
  ~PhysicsFixture() override { Layers::Reset(); }

  template <class C>
  C* Place(const std::string& name, const glm::vec3& position, const char* layer = "Default",
           bool trigger = false) {
    GameObject* g = world.Create(name);
    g->SetLayer(Layers::NameToLayer(layer));
    g->transform()->SetPosition(position);
    C* c = g->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
  }
  SphereCollider* Sphere(const std::string& name, const glm::vec3& p, float r = 0.5f, const char* layer = "Default",
                         bool trigger = false) {
    SphereCollider* c = Place<SphereCollider>(name, p, layer, trigger);
    c->radius = r;
    return c;
  }

  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->name());
    return out;
  }

  PhysicsWorld& physics() { return *world.runtime().GetSystem<PhysicsWorld>(); }

  TestWorld world;
};

}  // namespace tw::testing
