// The real game scene in a test world: every component type registered, content/ opened
// and GameScene loaded for the stored mode, with the managers at hand.
#pragma once
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TileManager.h"
#include "game/run/GameManager.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAllComponents(); }

  // Loads the scene as the play menu does: the mode is stored first.
  void Load(int mode) {
    Prefs::SetInt("GameMode", mode);
    world.LoadContent(TestWorld::SourcePath("content"));
    ASSERT_EQ(world.content().Errors(), std::vector<std::string>{});
    ASSERT_TRUE(world.LoadScene("GameScene"));
    run = GameManager::instance.Get();
    waves = SpawnManager::instance.Get();
    tiles = TileManager::instance.Get();
    resources = ResourceManager::instance.Get();
    ASSERT_TRUE(run && waves && tiles && resources);
  }

  TestWorld world{7};
  GameManager* run = nullptr;
  SpawnManager* waves = nullptr;
  TileManager* tiles = nullptr;
  ResourceManager* resources = nullptr;
};

}  // namespace tw::testing
