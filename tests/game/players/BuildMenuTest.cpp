// The build menu on the real game scene, used as a player uses it: the pointer aimed at a
// cell through the camera, then each entry's button (its onClick: the entry's Build, then
// the build manager's). Every tower kind and every building comes out, paid for.
#include <set>
#include <string>

#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingManager.h"
#include "game/players/MapSurvey.h"
#include "game/players/PlayerHands.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerFlyweight.h"
#include "tests/content/ContentFixture.h"

namespace tw::testing {
namespace {

TEST_F(GameSceneTest, EveryEntryOfTheMenuBuildsItsKind) {
  Load(1);
  world.Step();
  BuildingManager* builder = BuildingManager::instance.Get();
  ASSERT_TRUE(builder);
  resources->AddMoney(100000);

  const std::vector<BuildButtonUI*> entries = PlayerHands::VisibleEntries();
  // Twelve tower kinds and five buildings.
  ASSERT_EQ(entries.size(), 17u);
  MapSurvey survey;
  std::set<std::string> kinds;
  int towers = 0, paid = 0;
  for (BuildButtonUI* entry : entries) {
    const std::string kind = entry->tower->name;
    const Tower* towerTemplate = entry->tower->GetComponent<Tower>();
    const int price = entry->towerFlyweight ? entry->towerFlyweight->currentPrice : 0;
    const int goldBefore = resources->gold;
    survey.Refresh();
    MapSurvey::Cell at;
    bool built = false;
    for (const MapSurvey::Cell& c : survey.grass()) {
      if (survey.Occupied(c.x, c.z)) continue;
      if ((built = PlayerHands::BuildAt(entry, c.Top()))) {
        at = c;
        break;
      }
    }
    ASSERT_TRUE(built) << kind;
    EXPECT_EQ(goldBefore - resources->gold, price) << kind;
    paid += price;
    // The placed object's first frame: a tower joins its kind there.
    world.Step();
    survey.Refresh();
    EXPECT_EQ(survey.BuiltAt(at.x, at.z), kind);
    if (towerTemplate) {
      ++towers;
      bool found = false;
      for (Tower* t : FindObjectsOfType<Tower>()) {
        const glm::vec3 p = t->transform()->position();
        if (std::lround(p.x) != at.x || std::lround(p.z) != at.z) continue;
        found = true;
        EXPECT_EQ(t->towerType, entry->myTowerType) << kind;
        EXPECT_EQ(t->level, 1) << kind;
      }
      EXPECT_TRUE(found) << kind;
      ASSERT_TRUE(entry->towerFlyweight);
      EXPECT_EQ(entry->towerFlyweight->TowerCount(), 1) << kind;
      // The next of the kind costs one step more.
      EXPECT_EQ(entry->towerFlyweight->currentPrice, price + entry->towerFlyweight->priceIncrease) << kind;
    }
    kinds.insert(kind);
  }
  EXPECT_EQ(kinds.size(), 17u);
  EXPECT_EQ(towers, 12);
  EXPECT_EQ(builder->towersBuilt, 12);
  EXPECT_EQ(builder->buildingsBuilt, 5);
  EXPECT_EQ(builder->goldSpent, paid);
  EXPECT_EQ(std::set<std::string>(builder->kindsBuilt.begin(), builder->kindsBuilt.end()), kinds);
}

}  // namespace
}  // namespace tw::testing
