// TileManager: the 99 x 99 grid of path tiles that grows by one tile per wave. Offers
// spots at the open entrances, chooses a fitting tile family, turns, places and joins.
// Cell (x, y) is centred at ((x - 50) * 7, 0, (y - 50) * 7): x to world east, y north.
#pragma once
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class TerrainTile;
class TileSpawnLocation;

class TileManager final : public Component {
  TW_COMPONENT(TileManager)

 public:
  static constexpr int kGridSize = 99;
  static constexpr int kCenter = 50;
  static constexpr float kTileSize = 7.0f;
  enum Cell : int { kFree = 0, kOccupied = 1, kOffered = 2 };

  static inline Ref<TileManager> instance;

  std::array<std::array<int, kGridSize>, kGridSize> intArray{};
  std::array<std::array<Ref<TerrainTile>, kGridSize>, kGridSize> tileArray{};
  Ref<TerrainTile> startTile;
  std::vector<Ref<TerrainTile>> deadEndTiles, Ltiles, Ttiles, Rtiles, LTtiles, LRtiles, TRtiles, LTRtiles;
  Ref<TileSpawnLocation> tileSpawnLocation;
  Ref<GameObject> tilePlacementFXObject;

  // Tiles placed this run, after the start tile.
  int tilesPlaced = 0;

  static glm::vec3 CellPosition(int x, int y);
  void SpawnNewTile(int posX, int posY, int eulerAngle);
  void UpdateIntArrayFromTile(TerrainTile* tile, int posX, int posY);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace tw
