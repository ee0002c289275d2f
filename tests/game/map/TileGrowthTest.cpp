// Growing the map: spots at the open entrances, the family choice, turning and joining.
#include "tests/game/run/RunFixture.h"

namespace tw::testing {
namespace {

using TileGrowthTest = RunTest;

// Grows the map through its tile and wave managers: open entrances of placed tiles become offered
// spots, and spawning on a spot adds a tile, joins its path to the old one and starts a wave. The
// grid `intArray` records which cells are free, offered or occupied, and some tests write to it
// directly to set up a situation. Build comes first, then changes to the tile families, then
// FirstFrames, after which Spots can be read.
TEST_F(TileGrowthTest, TurnedStartTileOffersItsEntranceOnTheWorldSideItFaces) {
  // One entrance on the tile's own top; a turn to yaw 90 makes that world east.
  Random::Script({1});
  Build(1);
  FirstFrames();
  const auto spots = Spots();
  ASSERT_EQ(spots.size(), 1u);
  // The start tile is at cell (50, 50), so east of it is (51, 50); a cell is 7 units wide, hence x
  // = 7 in the world.
  EXPECT_EQ(spots[0]->posX, 51);
  EXPECT_EQ(spots[0]->posY, 50);
  EXPECT_EQ(spots[0]->eulerAngle, 90);
  EXPECT_EQ(spots[0]->transform()->position(), glm::vec3(7, 0, 0));
  EXPECT_EQ(tiles->intArray[51][50], TileManager::kOffered);
  // Cells on the rim, index 0 or 98, start out occupied, which keeps growth inside the grid.
  EXPECT_EQ(tiles->intArray[0][17], TileManager::kOccupied);
  EXPECT_EQ(tiles->intArray[98][98], TileManager::kOccupied);
}

TEST_F(TileGrowthTest, PlacedTileIsTurnedJoinedAndBecomesTheNewSpawnPoint) {
  Random::Script({0});
  Build(1);
  FillFamilies();
  // The flags are left, top, right. With the other two families emptied, this straight tile is the
  // one way to carry the path on.
  tiles->Ttiles = {kit.Tile("onlyT", {false, true, false})};
  tiles->Ltiles.clear();
  tiles->Rtiles.clear();
  FirstFrames();
  TileSpawnLocation* spot = Spots().at(0);  // north of the start tile, yaw 0
  Ref<Waypoint> oldEntrance = single.tile->top;
  spot->SpawnTile();
  TerrainTile* placed = tiles->tileArray[50][51].Get();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform()->position(), glm::vec3(0, 0, 7));
  // `last` is the new tile's end toward the base. It must lead into the old entrance, and the old
  // entrance must know it in return.
  EXPECT_EQ(placed->last->next, oldEntrance);
  ASSERT_EQ(oldEntrance->previous.size(), 1u);
  EXPECT_EQ(oldEntrance->previous[0], placed->last);
  EXPECT_TRUE(waves->combat);
  EXPECT_EQ(waves->level, 1);
  // The new tile's own entrance replaced the joined one.
  const auto points = waves->spawnPoints.Snapshot();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], placed->top);
  FirstFrames();
  // New entrance to tile centre, centre to the shared edge, edge to the start tile's centre: from
  // z = 10.5 down to 0. The joined points meet on the edge and add nothing.
  EXPECT_FLOAT_EQ(placed->top->distanceFromEnd, 3.5f + 3.5f + 3.5f);
}

TEST_F(TileGrowthTest, EarlyTilesNeverBranch) {
  Build(3);
  FillFamilies(2);
  FirstFrames();
  for (int wave = 0; wave < 3; ++wave) {
    TileSpawnLocation* spot = Spots().at(0);
    // Copied before the spawn, so the spot is not read again once it has been used.
    const int x = spot->posX, y = spot->posY;
    spot->SpawnTile();
    TerrainTile* t = tiles->tileArray[x][y].Get();
    const int open = (t->left ? 1 : 0) + (t->top ? 1 : 0) + (t->right ? 1 : 0);
    EXPECT_LE(open, 1) << "wave " << wave + 1;
    ClearWave();
    ASSERT_FALSE(waves->combat);
  }
}

TEST_F(TileGrowthTest, DeadEndsWhenTheSpotsMatchTheWavesLeft) {
  Build(3);
  FillFamilies();
  FirstFrames();
  // 3 offered spots with 3 waves to go: only dead ends.
  waves->level = 27;
  const int before = tiles->tilesPlaced;
  TileSpawnLocation* spot = Spots().at(0);
  const int x = spot->posX, y = spot->posY;
  // One tile is placed per wave, so three waves can close just three spots; a tile with an
  // entrance here would leave one open at the end.
  spot->SpawnTile();
  EXPECT_EQ(tiles->tilesPlaced, before + 1);
  TerrainTile* t = tiles->tileArray[x][y].Get();
  EXPECT_FALSE(t->left || t->top || t->right);
}

TEST_F(TileGrowthTest, HemmedInSpotYieldsADeadEnd) {
  Build(1);
  FillFamilies();
  FirstFrames();
  // Wave 5 of 100 is far from the end, so the waves-left rule cannot be what forces the dead end.
  waves->level = 5;
  waves->lastLevel = 100;
  TileSpawnLocation* spot = Spots().at(0);
  const int x = spot->posX, y = spot->posY;
  // An offered neighbour blocks an entrance as an occupied one does. Only free cells are changed,
  // so the start tile's cell keeps its mark.
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}})
    if (tiles->intArray[x + dx][y + dy] == TileManager::kFree) tiles->intArray[x + dx][y + dy] = TileManager::kOffered;
  spot->SpawnTile();
  TerrainTile* t = tiles->tileArray[x][y].Get();
  EXPECT_FALSE(t->left || t->top || t->right);
}

TEST_F(TileGrowthTest, SpotBesideTheBorderNeverOffersTheBorder) {
  Build(1);
  FillFamilies();
  tiles->Ltiles.clear();
  tiles->Rtiles.clear();
  FirstFrames();
  // A tile at (50, 97) opening north faces the border row 98.
  tiles->intArray[50][97] = TileManager::kOffered;
  const size_t before = waves->tileSpawnUis.Count();
  // Gives the new tile a neighbour to the south, where a spot with yaw 0 joins on.
  tiles->tileArray[50][96] = single.tile;
  tiles->SpawnNewTile(50, 97, 0);
  FirstFrames();
  EXPECT_EQ(tiles->intArray[50][98], TileManager::kOccupied);
  // The count also catches a spot that was created without its cell being marked.
  EXPECT_EQ(waves->tileSpawnUis.Count(), before);
}

TEST_F(TileGrowthTest, TwoTilesOpeningOntoOneCellMakeOneSpot) {
  Build(1);
  FirstFrames();
  TerrainTile* a = kit.Tile("a", {false, false, true});
  TerrainTile* b = kit.Tile("b", {true, false, false});
  // The tiles are at columns 40 and 42, one opening east and the other west, so both face cell
  // (41, 40).
  TerrainTile* liveA = Instantiate(a, TileManager::CellPosition(40, 40), glm::quat(1, 0, 0, 0));
  TerrainTile* liveB = Instantiate(b, TileManager::CellPosition(42, 40), glm::quat(1, 0, 0, 0));
  liveA->SetCardinalDirections();
  liveB->SetCardinalDirections();
  tiles->UpdateIntArrayFromTile(liveA, 40, 40);
  tiles->UpdateIntArrayFromTile(liveB, 42, 40);
  FirstFrames();
  int count = 0;
  for (TileSpawnLocation* s : Spots())
    if (s->posX == 41 && s->posY == 40) {
      ++count;
      // The tile entered first decides the yaw; the second finds the cell already offered and
      // changes nothing.
      EXPECT_EQ(s->eulerAngle, 90);  // points back west, at the first tile
    }
  EXPECT_EQ(count, 1);
}

TEST_F(TileGrowthTest, BadYawsAreReported) {
  Build(1);
  FirstFrames();
  GameObject* g = world.Create("crooked");
  g->transform()->SetEulerAngles({0, 45, 0});
  auto* t = g->AddComponent<TerrainTile>();
  // Only quarter turns line an entrance up with a side of the grid. Other angles are logged and
  // the call returns, so the test can go on.
  t->SetCardinalDirections();
  EXPECT_TRUE(world.log().Contains("crooked not at a proper rotation. Current rotation: 45"));
  tiles->SpawnNewTile(60, 60, 45);
  EXPECT_TRUE(world.log().Contains("Trying to spawn a tile at an invalid eulerAngle45"));
}

}  // namespace
}  // namespace tw::testing
