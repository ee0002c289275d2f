// A run of the real game scene played with the mouse alone, as a person plays it: every
// press is a scripted click at the screen point where the thing is drawn, and every
// effect is read back from the scene (tiles, waves, the ghost, the menu, the HUD).
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingManager.h"
#include "game/enemies/Enemy.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/MapSurvey.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerFlyweight.h"
#include "tests/content/ContentFixture.h"

namespace tw::testing {
namespace {

// The spot's button floats this far above the spot (the spot template's canvas).
const glm::vec3 kButtonLift{0, 0.5f, 0};

glm::vec2 ScreenOf(const glm::vec3& world) {
  const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool OnScreen(glm::vec2 p) {
  return p.x > 0 && p.y > 0 && p.x < Camera::screenWidth() && p.y < Camera::screenHeight();
}

int TileCount(const TileManager& t) {
  int n = 0;
  for (const auto& column : t.tileArray)
    for (const Ref<TerrainTile>& tile : column) n += tile ? 1 : 0;
  return n;
}

class MouseRun : public GameSceneTest {
 protected:
  std::vector<TileSpawnLocation*> ShownSpots() {
    std::vector<TileSpawnLocation*> out;
    for (const Ref<GameObject>& g : waves->tileSpawnUis.Snapshot())
      if (g && g->activeInHierarchy()) out.push_back(g->GetComponent<TileSpawnLocation>());
    return out;
  }

  // Where a player clicks a spot: on its button, drawn over the spot.
  static glm::vec2 ButtonPoint(const TileSpawnLocation* spot) {
    return ScreenOf(spot->transform()->position() + kButtonLift);
  }

  static glm::vec2 Centre() { return {Camera::screenWidth() * 0.5f, Camera::screenHeight() * 0.5f}; }

  // A middle-button drag from the screen's centre that brings the ground at `point` there.
  void PanToCentre(glm::vec2 point) {
    world.input().MovePointer(Centre());
    world.input().PressButton(2);
    world.Step();
    world.input().MovePointer(2.0f * Centre() - point);
    world.Step();
    world.input().ReleaseButton(2);
    world.Step();
  }

  void Click(glm::vec2 at) {
    world.input().Click(at);
    world.Step();
  }

  // A usable grass cell within a crossbow's reach of the path, seen through the camera
  // as the build mode sees it: the grid snap under its screen point finds that very cell,
  // and the blocked-cell ray finds nothing there (past a terrace's edge it may reach the
  // path behind it).
  bool GrassBesideThePath(glm::vec3& cellTop) {
    BuildingManager* b = BuildingManager::instance.Get();
    MapSurvey survey;
    survey.Refresh();
    for (const MapSurvey::Cell& c : survey.grass()) {
      if (survey.Occupied(c.x, c.z) || survey.PathCellsWithin(c, 1.5f) == 0) continue;
      const glm::vec2 p = ScreenOf(c.Top());
      if (!OnScreen(p)) continue;
      const BuildingManager::GridPoint g = b->GridSnap({p.x, p.y, 0});
      const Ray ray = Camera::main()->ScreenPointToRay({p.x, p.y, 0});
      const bool blocked = Physics::Raycast(ray.origin, ray.direction, 2000.0f, b->ExitbuildableMask.value,
                                            QueryTriggerInteraction::Ignore);
      if (g.grass && !blocked && glm::length(g.point - c.Top()) < 0.01f) {
        cellTop = c.Top();
        return true;
      }
    }
    return false;
  }
};

TEST_F(MouseRun, SpotsTheBuildMenuAndTheWavesAnswerClicks) {
  Load(1);
  world.Steps(2);
  BuildingManager* build = BuildingManager::instance.Get();
  ASSERT_TRUE(build && Camera::main());
  // Nothing is in the way of the first waves but the tower built below: give the base
  // room, so the wave can end whatever the tower manages.
  run->IncreaseTowerHealth(100);

  // Between waves the spot shows its button, on screen, over the spot.
  std::vector<TileSpawnLocation*> spots = ShownSpots();
  ASSERT_EQ(spots.size(), 1u);
  const glm::vec2 spotPoint = ButtonPoint(spots[0]);
  ASSERT_TRUE(OnScreen(spotPoint));
  ASSERT_NE(UiSystem::RaycastTop(spotPoint), nullptr);
  EXPECT_EQ(UiSystem::RaycastTop(spotPoint)->transform()->parent()->gameObject(), spots[0]->gameObject());

  // A click on it places the tile and starts wave 1.
  const int tilesBefore = TileCount(*tiles);
  Click(spotPoint);
  EXPECT_EQ(TileCount(*tiles), tilesBefore + 1);
  EXPECT_EQ(waves->level, 1);
  EXPECT_TRUE(waves->combat);
  EXPECT_TRUE(build->allReadlyBuild);
  world.Step();
  EXPECT_EQ(waves->levelText->text, "关卡: 1");
  // The new tile's spots wait, hidden, for the wave to end; nothing is left to click.
  EXPECT_TRUE(ShownSpots().empty());
  EXPECT_FALSE(waves->tileSpawnUis.Snapshot().empty());

  // Enemies walk.
  world.Run(1.0f);
  ASSERT_FALSE(waves->currentEnemies.Snapshot().empty());
  const Ref<Enemy> walker = waves->currentEnemies.Snapshot().front();
  const glm::vec3 from = walker->transform()->position();
  world.Run(0.5f);
  if (walker) {
    EXPECT_GT(glm::length(walker->transform()->position() - from), 0.1f);
  }

  // A click on grass beside the path: the ghost goes there and the build menu opens.
  glm::vec3 cell;
  ASSERT_TRUE(GrassBesideThePath(cell));
  Click(ScreenOf(cell));
  ASSERT_FALSE(build->allReadlyBuild);
  ASSERT_TRUE(build->currentGhost);
  EXPECT_TRUE(build->currentGhost->activeSelf());
  EXPECT_LT(glm::length(build->currentGhost->transform()->position() - cell), 0.01f);
  ASSERT_TRUE(build->SetActiveBuildMenu);
  EXPECT_TRUE(build->SetActiveBuildMenu->activeInHierarchy());

  // A click on the crossbow entry builds one at the ghost and takes its price from the
  // gold on the HUD.
  BuildButtonUI* crossbow = nullptr;
  for (BuildButtonUI* e : FindObjectsOfType<BuildButtonUI>(false))
    if (e->myTowerType == TowerType::Crossbow) crossbow = e;
  ASSERT_TRUE(crossbow && crossbow->towerFlyweight);
  const int price = crossbow->towerFlyweight->currentPrice;
  const int gold = resources->gold;
  ASSERT_GE(gold, price);
  const glm::vec2 entryPoint = crossbow->GetComponent<UIRect>()->screenRect().center();
  ASSERT_EQ(UiSystem::RaycastTop(entryPoint), crossbow->gameObject());
  Click(entryPoint);
  EXPECT_EQ(build->towersBuilt, 1);
  EXPECT_EQ(resources->gold, gold - price);
  EXPECT_EQ(resources->goldText->text, "金币: " + std::to_string(gold - price));
  std::vector<Tower*> towers = FindObjectsOfType<Tower>(false);
  ASSERT_EQ(towers.size(), 1u);
  EXPECT_LT(glm::length(towers[0]->transform()->position() - cell), 0.01f);
  // The placement is closed: the press on the entry chose no cell under the menu.
  EXPECT_TRUE(build->allReadlyBuild);
  EXPECT_FALSE(build->SetActiveBuildMenu->activeInHierarchy());

  // The wave ends and the new tile's spots show again, each with its button.
  for (int i = 0; i < 3000 && waves->combat; ++i) world.Step();
  ASSERT_FALSE(waves->combat);
  world.Step();
  spots = ShownSpots();
  ASSERT_FALSE(spots.empty());
  for (const TileSpawnLocation* s : spots) {
    const glm::vec2 p = ButtonPoint(s);
    if (OnScreen(p)) {
      EXPECT_NE(UiSystem::RaycastTop(p), nullptr);
    }
  }

  // The map has grown towards the screen's edge: the player drags the next spot into
  // view with the middle button, and its click starts wave 2.
  TileSpawnLocation* next = spots.front();
  PanToCentre(ButtonPoint(next));
  EXPECT_LT(glm::length(ButtonPoint(next) - Centre()), 1.0f);
  ASSERT_NE(UiSystem::RaycastTop(ButtonPoint(next)), nullptr);
  EXPECT_EQ(UiSystem::RaycastTop(ButtonPoint(next))->transform()->parent()->gameObject(), next->gameObject());
  Click(ButtonPoint(next));
  EXPECT_EQ(waves->level, 2);
  EXPECT_TRUE(waves->combat);
}

// A spot's button can lie over grass (a zoomed-out view puts buttons over neighbouring
// tiles): the click places the tile and does not also choose the grass cell beneath.
TEST_F(MouseRun, AClickOnASpotButtonDoesNotReachTheGrassBelow) {
  Load(1);
  world.Steps(2);
  BuildingManager* build = BuildingManager::instance.Get();
  ASSERT_TRUE(build);
  std::vector<TileSpawnLocation*> spots = ShownSpots();
  ASSERT_EQ(spots.size(), 1u);
  glm::vec3 cell;
  ASSERT_TRUE(GrassBesideThePath(cell));
  // The button now floats exactly over that grass cell.
  spots[0]->transform()->SetPosition(cell - kButtonLift);
  const glm::vec2 at = ScreenOf(cell);
  ASSERT_TRUE(build->GridSnap({at.x, at.y, 0}).grass);
  ASSERT_NE(UiSystem::RaycastTop(at), nullptr);

  Click(at);
  EXPECT_EQ(waves->level, 1);
  EXPECT_TRUE(build->allReadlyBuild);
  EXPECT_FALSE(build->SetActiveBuildMenu->activeInHierarchy());
}

}  // namespace
}  // namespace tw::testing
