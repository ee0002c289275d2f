// Growing the map: offering spots, choosing a tile family that fits, placing and joining.
#include "game/map/TileManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/math/Rotation.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileSpawnLocation.h"
#include "game/map/Waypoint.h"

namespace tw {

// Grows a grid of path tiles outward from a start tile. Each tile's open sides become offered
// cells, each with a spot object that carries its cell and yaw, and a picked spot passes these
// back to have a tile chosen, turned, placed and joined to the tile it grew from. The grid of cell
// states and the parallel grid of tiles are shared by all these steps, so Start must fill in the
// border, the centre and the first offers before any spot is used.
void TileManager::Reflect(FieldVisitor& v) {
  Field(v, "startTile", startTile);
  Field(v, "deadEndTiles", deadEndTiles);
  Field(v, "Ltiles", Ltiles);
  Field(v, "Ttiles", Ttiles);
  Field(v, "Rtiles", Rtiles);
  Field(v, "LTtiles", LTtiles);
  Field(v, "LRtiles", LRtiles);
  Field(v, "TRtiles", TRtiles);
  Field(v, "LTRtiles", LTRtiles);
  Field(v, "tileSpawnLocation", tileSpawnLocation);
  Field(v, "tilePlacementFXObject", tilePlacementFXObject);
}

void TileManager::Awake() { instance = this; }

// Clears the shared pointer only if it still points here, so a manager that has since taken over
// stays registered.
void TileManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Cell (52, 49), for example, lies at (14, 0, -7).
glm::vec3 TileManager::CellPosition(int x, int y) {
  return {static_cast<float>(x - kCenter) * kTileSize, 0.0f, static_cast<float>(y - kCenter) * kTileSize};
}

void TileManager::Start() {
  intArray[kCenter][kCenter] = kOccupied;
  // Stored so that the first tiles placed beside the centre find it as their previous tile.
  tileArray[kCenter][kCenter] = startTile;
  // The border ring counts as occupied, so no neighbour lookup ever leaves the grid.
  for (int i = 0; i < kGridSize; ++i) {
    intArray[0][i] = intArray[i][0] = kOccupied;
    intArray[kGridSize - 1][i] = intArray[i][kGridSize - 1] = kOccupied;
  }
  if (startTile) UpdateIntArrayFromTile(startTile.Get(), kCenter, kCenter);
  else Log::Error("TileManager has no start tile");
}

// Offers a spot beyond each open side of the tile whose neighbour cell is free. It reads the
// compass sides, so a turned tile needs SetCardinalDirections first.
void TileManager::UpdateIntArrayFromTile(TerrainTile* tile, int x, int y) {
  struct Side {
    Ref<Waypoint> TerrainTile::*waypoint;
    int dx, dy, angle;
  };
  static constexpr Side kSides[] = {{&TerrainTile::south, 0, -1, 180},
                                    {&TerrainTile::west, -1, 0, 270},
                                    {&TerrainTile::north, 0, 1, 0},
                                    {&TerrainTile::east, 1, 0, 90}};
  for (const Side& s : kSides) {
    const Ref<Waypoint>& w = tile->*s.waypoint;
    // The exit leads back towards the base, so the map does not grow there.
    if (!w || w == tile->last) continue;
    const int nx = x + s.dx, ny = y + s.dy;
    if (nx < 0 || ny < 0 || nx >= kGridSize || ny >= kGridSize) continue;
    if (intArray[nx][ny] != kFree) continue;
    // Marking the cell at once keeps a second tile bordering it from offering it again.
    intArray[nx][ny] = kOffered;
    if (!tileSpawnLocation) {
      Log::Error("TileManager has no spot template");
      continue;
    }
    TileSpawnLocation* spot = Instantiate(tileSpawnLocation.Get(), CellPosition(nx, ny), glm::quat(1, 0, 0, 0));
    if (!spot) continue;
    spot->posX = nx;
    spot->posY = ny;
    // The direction of growth doubles as the new tile's yaw: a spot to the east gets 90, which
    // turns the tile's exit west, back to this tile.
    spot->eulerAngle = s.angle;
  }
}

void TileManager::SpawnNewTile(int x, int y, int angle) {
  // A cell outside the inner grid has no neighbours to look at; nothing can be placed.
  if (x < 1 || y < 1 || x >= kGridSize - 1 || y >= kGridSize - 1) {
    Log::Error("Trying to spawn a tile outside the grid");
    return;
  }
  // An offered cell does not count as free, so a new tile cannot open towards a spot already
  // waiting.
  auto isFree = [this](int cx, int cy) { return intArray[cx][cy] == kFree; };
  const bool west = isFree(x - 1, y), north = isFree(x, y + 1), east = isFree(x + 1, y), south = isFree(x, y - 1);
  bool leftFree = false, topFree = false, rightFree = false;
  // Turns compass neighbours into the tile's own sides, the inverse of SetCardinalDirections: at
  // 90 its left faces north, its top east and its right south.
  switch (angle) {
    case 0: leftFree = west, topFree = north, rightFree = east; break;
    case 90: leftFree = north, topFree = east, rightFree = south; break;
    case 180: leftFree = east, topFree = south, rightFree = west; break;
    case 270: leftFree = south, topFree = west, rightFree = north; break;
    default: Log::Error("Trying to spawn a tile at an invalid eulerAngle" + std::to_string(angle)); break;
  }

  SpawnManager* waves = SpawnManager::instance.Get();
  // The spot being used is still in this count, because SpawnTile removes it only after this call.
  const int k = waves ? static_cast<int>(waves->tileSpawnUis.Count()) : 0;
  const int level = waves ? waves->level : 0;
  const int r = waves ? waves->lastLevel - level : 0;

  std::vector<Ref<TerrainTile>> candidates;
  auto addAll = [&candidates](const std::vector<Ref<TerrainTile>>& family) {
    candidates.insert(candidates.end(), family.begin(), family.end());
  };
  // With as many spots open as levels left, only dead ends are placed. Without a wave director
  // both numbers are 0, which gives dead ends too.
  if (k != r) {
    if (leftFree) addAll(Ltiles);
    if (topFree) addAll(Ttiles);
    if (rightFree) addAll(Rtiles);
    // Tiles with several entrances add spots, so they wait for level 3 and need more than three
    // levels beyond the open spots: with 30 left, 26 spots allow them and 27 do not.
    if (!(level < 3 || k + 3 >= r)) {
      if (leftFree && topFree) addAll(LTtiles);
      if (leftFree && rightFree) addAll(LRtiles);
      if (topFree && rightFree) addAll(TRtiles);
      if (leftFree && topFree && rightFree) addAll(LTRtiles);
    }
  }
  if (candidates.empty()) candidates = deadEndTiles;
  if (candidates.empty()) {
    Log::Error("TileManager has no tiles to place");
    return;
  }
  // The fitting families are pooled, so one with more templates is drawn more often.
  const int pick = Random::Range(0, static_cast<int>(candidates.size()));
  TerrainTile* chosen = candidates[pick].Get();
  if (!chosen) {
    Log::Error("TileManager has an empty tile template");
    return;
  }
  TerrainTile* tile = Instantiate(chosen, CellPosition(x, y), glm::quat(1, 0, 0, 0));
  if (!tile) return;
  // The turn comes before SetCardinalDirections and ConnectToTile, which both read the yaw.
  tile->transform()->SetEulerAngles({0.0f, static_cast<float>(angle), 0.0f});
  // The grid changes only once the tile exists, so the early returns above leave it as it was.
  intArray[x][y] = kOccupied;
  tileArray[x][y] = tile;
  ++tilesPlaced;
  tile->SetCardinalDirections();
  UpdateIntArrayFromTile(tile, x, y);

  // The previous tile lies opposite to the direction of growth: at 90, one cell to the west.
  TerrainTile* previous = nullptr;
  switch (angle) {
    case 0: previous = tileArray[x][y - 1].Get(); break;
    case 90: previous = tileArray[x - 1][y].Get(); break;
    case 180: previous = tileArray[x][y + 1].Get(); break;
    case 270: previous = tileArray[x + 1][y].Get(); break;
    default: break;
  }
  if (!previous) Log::Error("Unable to find previous tile");
  else tile->ConnectToTile(previous);

  if (tilePlacementFXObject) {
    GameObject* fx = Instantiate(tilePlacementFXObject.Get(), CellPosition(x, y) + glm::vec3(0, 1, 0),
                                 glm::quat(1, 0, 0, 0));
    if (fx) fx->transform()->SetLocalScale({7, 7, 7});
  }
}

}  // namespace tw
