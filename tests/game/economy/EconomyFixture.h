// A small world for the economy: the managers buildings talk to, ground cells and map
// features made in code, and a camera looking straight down so that a world cell is a
// screen point, as the player's pointer sees it.
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Prefs.h"
#include "game/cards/CardManager.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/SpawnableObject.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/DamageNumber.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/SFXManager.h"
#include "game/towers/TowerManager.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

// Builds the world that the economy tests share: SetUp names the layers, creates the managers,
// puts up a camera and runs one frame. The helpers then add cells, features and buildings, but do
// not step the world. A test therefore sets masks, rates or waves on what it gets back and calls
// world.Step() itself, so that these are in place for the object's first frame. Heights are world
// y, and x and z are cell coordinates, which Screen turns into pointer positions.
class EconomyTest : public ::testing::Test {
 protected:
  static constexpr int kPath = 8, kGrass = 9, kTower = 11, kBuilding = 12, kFeature = 13;
  // One bit per layer, so layer 9 gives 512. Masks for several layers are made by joining the
  // values with a bitwise or.
  static LayerMask Mask(int layer) { return LayerMask{1u << layer}; }

  void SetUp() override {
    Layers::SetName(kPath, "Path");
    Layers::SetName(kGrass, "Grass");
    Layers::SetName(kTower, "Tower");
    Layers::SetName(kBuilding, "Building");
    Layers::SetName(kFeature, "Feature");
    world.Create("MonsterManager")->AddComponent<MonsterManager>();
    waves = world.Create("SpawnManager")->AddComponent<SpawnManager>();
    resources = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    tracker = world.Create("DamageTracker")->AddComponent<DamageTracker>();
    world.Create("SFXManager")->AddComponent<SFXManager>();
    achievements = world.Create("AchievementManager")->AddComponent<AchievementManager>();
    cards = world.Create("CardManager")->AddComponent<CardManager>();
    GameObject* reg = world.Create("TowerManager");
    towers = reg->AddComponent<TowerManager>();
    towers->global = world.Create("global", reg->transform())->AddComponent<TowerFlyweight>();
    // An object made outside the world is not found by FindObjectsOfType, so LastText does not
    // mistake the template for a number that was shown.
    numberTemplate = std::make_unique<GameObject>("DamageNumber");
    numberTemplate->AddComponent<DamageNumber>();
    pool = world.Create("ObjectPool")->AddComponent<ObjectPool>();
    pool->damageNumberTemplate = numberTemplate.get();
    GameObject* cam = world.Create("camera");
    cam->tag = "MainCamera";
    // From 30 units up with a pitch of 90 degrees, the orthographic view maps x and z to the
    // screen, and a point's height does not shift it.
    cam->transform()->SetPosition({0, 30, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>()->orthographicSize = 10;
    // Lets the managers start before a test uses them or adds buildings that look for them.
    world.Step();
  }
  // Layer names are set through static calls and would otherwise carry over into the next test.
  void TearDown() override { Layers::Reset(); }

  // A ground cell whose top is at `height`.
  GameObject* Ground(int x, int z, float height, int layer = kGrass) {
    GameObject* g = world.Create("cell");
    g->SetLayer(layer);
    // The cube is one unit high, so its centre lies half a unit under the wanted top: for a height
    // of 2/3 the centre is at 1/6.
    g->transform()->SetPosition({float(x), height - 0.5f, float(z)});
    g->AddComponent<BoxCollider>()->size = {1, 1, 1};
    return g;
  }
  // A feature that has shown up (its own first frame still to come, with a sure chance).
  template <class T>
  T* Feature(int x, int z, float height, int layer = kFeature) {
    GameObject* g = world.Create("feature");
    g->SetLayer(layer);
    g->transform()->SetPosition({float(x), height, float(z)});
    auto* box = g->AddComponent<BoxCollider>();
    // The box is 0.8 wide in a cell of 1, so features in neighbouring cells do not touch. Its
    // centre at half its height puts its bottom on the object's position.
    box->size = {0.8f, 0.5f, 0.8f};
    box->center = {0, 0.25f, 0};
    T* f = g->AddComponent<T>();
    f->spawnChance = 1;
    // Levels 0 to 99 cover the waves used in these tests; a test of the wave limits narrows them
    // before the next step.
    f->spawnLevels = {0, 99};
    f->randomRotation = false;
    return f;
  }
  // Adds no collider, and hands back the component rather than its object.
  template <class T>
  T* Building(int x, int z, float height) {
    GameObject* g = world.Create("building");
    g->SetLayer(kBuilding);
    g->transform()->SetPosition({float(x), height, float(z)});
    return g->AddComponent<T>();
  }
  // The parameter is a position and hides the member of the same name inside this function.
  glm::vec3 Screen(glm::vec3 world) const { return Camera::main()->WorldToScreenPoint(world); }
  // The newest floating text.
  std::string LastText() {
    // Keeps the last number of the search, so it relies on new objects coming last there. The
    // result is empty when no number exists.
    std::string text;
    for (DamageNumber* d : FindObjectsOfType<DamageNumber>()) text = d->shownText;
    return text;
  }

  TestWorld world;
  std::unique_ptr<GameObject> numberTemplate;
  SpawnManager* waves = nullptr;
  ResourceManager* resources = nullptr;
  DamageTracker* tracker = nullptr;
  AchievementManager* achievements = nullptr;
  CardManager* cards = nullptr;
  TowerManager* towers = nullptr;
  ObjectPool* pool = nullptr;
};

}  // namespace tw::testing
