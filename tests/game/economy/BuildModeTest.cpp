// Build mode: the grid snap and the ghost's height label, choosing a spot through the
// pointer (and not through a button over the map, nor on an occupied cell), Build with its
// price, refusal and Shift rule, and the entry's bonus list.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingGhost.h"
#include "game/economy/BuildingManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace tw::testing {
namespace {

// Drives placement from the pointer to the payment: a test lays ground, turns a world position
// into a screen point, hands it to the manager and checks the spot, the gold and the flags. SetUp
// adds the manager, the building to place and the menu to the shared economy world, then runs a
// frame. The order in a test is ground, Choose, PickThing, Build, since Build places at the spot
// chosen before. The flag allReadlyBuild reads as "no spot is open": a successful press clears it,
// and Build sets it again even when it refuses.
class BuildMode : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ghost = std::make_unique<GameObject>("Ghost");
    ghost->AddComponent<BuildingGhost>();
    thing = std::make_unique<GameObject>("Thing");
    thing->SetLayer(kBuilding);
    thing->AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
    manager = world.Create("BuildingManager")->AddComponent<BuildingManager>();
    manager->buildingGhost = ghost.get();
    // Both masks hold path and building and differ only by grass, the one layer on which the tests
    // below manage to choose a spot.
    manager->buildableMask = LayerMask{Mask(kGrass).value | Mask(kPath).value | Mask(kBuilding).value};
    manager->ExitbuildableMask = LayerMask{Mask(kPath).value | Mask(kBuilding).value};
    manager->TowerHealth = 10;
    menu = world.Create("menu");
    manager->SetActiveBuildMenu = menu;
    // The new components get their first frame here, before a test calls the manager directly.
    world.Step();
  }
  // Choose the cell at (x, z) with the pointer and pick `thing` at `price`.
  bool Choose(float x, float z, float height = 0) {
    // The second argument tells a press from a mere move of the pointer; only the press is used to
    // choose.
    manager->PointAt(Screen({x, height, z}), true);
    return !manager->allReadlyBuild;
  }
  // Sets the manager's fields directly, as no entry is clicked here. With the default increase of
  // 0 the price stays out of tests that do not look at it.
  void PickThing(int price, int increase = 0) {
    manager->thingToBuild = thing.get();
    manager->buildingCost = price;
    manager->priceIncrease = increase;
    manager->buildMode = true;
  }
  std::unique_ptr<GameObject> ghost, thing;
  BuildingManager* manager = nullptr;
  GameObject* menu = nullptr;
};

TEST_F(BuildMode, HitsWithinHalfAUnitOfAGridPointSnapToIt) {
  Ground(2, 0, 0);
  Ground(3, 0, 0);
  struct Case {
    float x;
    bool grass;
    float snapped;
  };
  // 2.49 lies 0.49 from 2 and 2.51 lies 0.49 from 3, so both snap. 2.5 is exactly half a unit from
  // either point and belongs to neither: the ray still hits, but no grass is reported.
  for (const Case c : {Case{2.49f, true, 2}, Case{2.51f, true, 3}, Case{2.5f, false, 0}}) {
    const BuildingManager::GridPoint g = manager->GridSnap(Screen({c.x, 0, 0}));
    EXPECT_TRUE(g.hit) << c.x;
    EXPECT_EQ(g.grass, c.grass) << c.x;
    // Without grass there is no snapped point to compare, so the 0 in the last case is only a
    // filler.
    if (c.grass) {
      EXPECT_FLOAT_EQ(g.point.x, c.snapped) << c.x;
    }
  }
  struct Height {
    float h;
    const char* text;
  };
  // Heights go in thirds of a unit and the first third is not labelled: 2/3 is two steps and reads
  // "+1", 1 is three steps and reads "+2".
  for (const Height h : {Height{0, ""}, Height{1.0f / 3, ""}, Height{2.0f / 3, "+1"}, Height{1, "+2"}})
    EXPECT_EQ(BuildingManager::HeightText(h.h), h.text) << h.h;
}

TEST_F(BuildMode, APressOnFreeGrassChoosesTheSpotAndShowsTheMenu) {
  Ground(1, 1, 2.0f / 3);
  ASSERT_TRUE(Choose(1, 1, 2.0f / 3));
  ASSERT_TRUE(manager->currentGhost);
  // The ghost stands on the cell's top at 2/3, not at ground level, and its label follows from
  // that same height.
  EXPECT_EQ(manager->currentGhost->transform()->position(), glm::vec3(1, 2.0f / 3, 1));
  EXPECT_EQ(manager->currentGhost->GetComponent<BuildingGhost>()->text, "+1");
  EXPECT_TRUE(menu->activeSelf());
  manager->ExitBuildMode();
  // Once build mode is left, a pointer move without a press must leave both the menu and the ghost
  // hidden.
  manager->PointAt(Screen({1, 0, 1}), false);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(manager->currentGhost->activeSelf());
}

// Each refusal has its own cause: a building on the first cell, a path under the second, a button
// over the third. Pressing the third cell again without the button shows that the cell itself was
// free.
TEST_F(BuildMode, OccupiedCellsPathsAndButtonsOverTheMapChooseNothing) {
  Ground(0, 0, 0);
  Ground(4, 0, 0, kPath);
  Ground(-4, 0, 0);
  GameObject* house = world.Create("building");
  house->SetLayer(kBuilding);
  house->transform()->SetPosition({0, 0, 0});
  house->AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
  EXPECT_FALSE(Choose(0, 0));
  EXPECT_FALSE(Choose(4, 0));
  // A screen button lying over the cell at (-4, 0).
  GameObject* canvas = world.Create("hud");
  canvas->AddComponent<Canvas>();
  GameObject* button = world.Create("button", canvas->transform());
  auto* rect = button->AddComponent<UIRect>();
  const glm::vec3 p = Screen({-4, 0, 0});
  // With both anchors at (0, 0) the anchored position can take the screen point's x and y as they
  // are, and a size of 40 by 40 covers the point with room to spare.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = {p.x, p.y};
  rect->sizeDelta = {40, 40};
  button->AddComponent<Image>();
  world.Step();
  EXPECT_FALSE(Choose(-4, 0));
  // The same cell with the button gone is fine.
  button->SetActive(false);
  EXPECT_TRUE(Choose(-4, 0));
}

TEST_F(BuildMode, BuildPaysPlacesAtTheGhostAndClosesThePlacement) {
  Ground(2, 3, 0);
  ASSERT_TRUE(Choose(2, 3));
  // Gold equal to the price is the lowest amount that still buys, and it leaves exactly 0; the
  // next test is one gold short.
  resources->gold = 100;
  PickThing(100);
  manager->Build();
  EXPECT_EQ(resources->gold, 0);
  // The cost is booked under Crossbow although no tower kind was picked for the thing.
  EXPECT_EQ(tracker->towerCost[int(TowerType::Crossbow)], 100);
  EXPECT_TRUE(manager->allReadlyBuild);
  EXPECT_FALSE(manager->buildMode);
  EXPECT_EQ(manager->buildingsBuilt, 1);
  EXPECT_EQ(manager->kindsBuilt, std::vector<std::string>{"Thing"});
  // The cell is taken now.
  EXPECT_FALSE(Choose(2, 3));
}

// A refusal also ends the placement: the spot is given up and build mode goes off, so the player
// has to choose again even though nothing was paid or built.
TEST_F(BuildMode, WithoutTheGoldBuildRefusesAndTakesNothing) {
  Ground(2, 3, 0);
  ASSERT_TRUE(Choose(2, 3));
  resources->gold = 99;
  PickThing(100);
  manager->Build();
  EXPECT_EQ(resources->gold, 99);
  EXPECT_EQ(LastText(), "金币不够，无法建造");
  EXPECT_TRUE(manager->allReadlyBuild);
  EXPECT_FALSE(manager->buildMode);
  EXPECT_EQ(manager->buildingsBuilt, 0);
}

TEST_F(BuildMode, HoldingLeftShiftRaisesTheStoredCostByOneStep) {
  Ground(2, 3, 0);
  ASSERT_TRUE(Choose(2, 3));
  resources->gold = 1000;
  PickThing(100, 25);
  // The key goes down and a frame passes before Build, so that it counts as held. The gold covers
  // the price before and after the step from 100 to 125.
  world.input().PressKey("left shift");
  world.Step();
  manager->Build();
  EXPECT_TRUE(manager->allReadlyBuild);
  EXPECT_EQ(manager->buildingCost, 125);
}

// A bonus of 0 gets no line, which is why fields are set back to 0 between the checks. A negative
// value brings its own sign, a positive one gets a plus.
TEST_F(BuildMode, TheEntryListsTheKindsBonuses) {
  TowerFlyweight* bow = world.Create("crossbow")->AddComponent<TowerFlyweight>();
  towers->crossbow = bow;
  auto* entry = world.Create("entry")->AddComponent<BuildButtonUI>();
  entry->towerFlyweight = bow;
  bow->bonusBaseDamage = -1;
  EXPECT_EQ(entry->ModifiersText(), "\n-1 基础伤害");
  bow->bonusBaseDamage = 0;
  // The chance is a fraction shown in percent, 0.05 as 5. A level multiplier of 1 is written as
  // the bare word for level, while 2 is spelled out as "2xLvl".
  bow->critChance = 0.05f;
  bow->critChanceLevelMultiplier = 1;
  EXPECT_EQ(entry->ModifiersText(), "\n+(5 + 等级)% 暴击");
  bow->critChanceLevelMultiplier = 2;
  EXPECT_EQ(entry->ModifiersText(), "\n+(5 + 2xLvl)% 暴击");
  bow->critChance = bow->critChanceLevelMultiplier = 0;
  bow->stunChance = 0.07f;
  // Stun chance is turned into a percentage but range is printed as it is, and several bonuses
  // follow each other, one per line.
  bow->bonusRange = 0.5f;
  EXPECT_EQ(entry->ModifiersText(), "\n+7% 冻结机率\n+0.5 范围");
  bow->currentPrice = 120;
  entry->UpdatePriceText();
  EXPECT_EQ(entry->priceString, "120金币");
}

}  // namespace
}  // namespace tw::testing
