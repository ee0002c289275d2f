// Map features and treasure: the waves in which a feature may show up, and chests that
// give their draws once and only when opened.
#include "engine/core/Random.h"
#include "game/economy/Grave.h"
#include "game/economy/TreasureChest.h"
#include "game/presentation/TreasureUI.h"
#include "tests/game/economy/EconomyFixture.h"

namespace tw::testing {
namespace {

using Features = EconomyTest;

TEST_F(Features, AFeatureShowsUpOnlyWithinItsWaves) {
  struct Case {
    int wave;
    bool shows;
  };
  for (const Case c : {Case{4, false}, Case{5, true}, Case{10, true}, Case{11, false}}) {
    waves->level = c.wave;
    Grave* g = Feature<Grave>(0, 0, 0);
    g->spawnLevels = {5, 10};
    g->randomRotation = true;
    auto* art = world.Create("art", g->transform());
    art->SetActive(false);
    g->artStuff = art;
    const Ref<Grave> grave(g);  // a feature that stays hidden is gone by the frame's end
    Random::Script({50.0, 3.0});  // below 100 × 1, then three quarter turns
    world.Step();
    Random::ClearScript();
    ASSERT_EQ(static_cast<bool>(grave), c.shows) << c.wave;
    if (c.shows) {
      EXPECT_TRUE(g->spawned);
      EXPECT_TRUE(art->activeSelf());
      EXPECT_FLOAT_EQ(art->transform()->eulerAngles().y, 270.0f);
      Destroy(g->gameObject());
    }
    world.Step();
  }
}

TEST_F(Features, AChestGivesOneDrawPerDropOfTwoPlusTheUnlockAndIsGone) {
  Prefs::SetInt("TreasureDraw1", 1);
  std::unique_ptr<GameObject> panel = std::make_unique<GameObject>("TreasureUI");
  panel->AddComponent<TreasureUI>();
  GameObject* chestObject = world.Create("chest");
  TreasureChest* chest = chestObject->AddComponent<TreasureChest>();
  chest->uiObject = panel.get();
  chest->numberOfDrops = 2;

  // Closed by the panel's own close button: the chest stays for later.
  chest->SpawnUI();
  world.Step();
  FindObjectsOfType<TreasureUI>().front()->CloseUI();
  world.Step();
  EXPECT_FALSE(chestObject->destroyed());
  EXPECT_TRUE(FindObjectsOfType<TreasureUI>().empty());

  chest->SpawnUI();
  world.Step();
  TreasureUI* ui = FindObjectsOfType<TreasureUI>().front();
  EXPECT_EQ(ui->cardDraw, 3);
  ui->Open();
  ui->Open();  // a second press in the same frame gives nothing more
  EXPECT_EQ(cards->drawsRequested, 6);
  world.Step();
  EXPECT_TRUE(FindObjectsOfType<TreasureChest>().empty());
}

}  // namespace
}  // namespace tw::testing
