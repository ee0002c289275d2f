// TerrainTile: one placed 7 x 7 path tile. Its exit (`last`) is on its own south side,
// its entrances on its own left, top and right; the compass-side fields say which of
// them faces which world direction after the tile's quarter turn.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class Waypoint;

class TerrainTile final : public Component {
  TW_COMPONENT(TerrainTile)

 public:
  Ref<Waypoint> last;
  Ref<Waypoint> left, top, right;
  Ref<Waypoint> south, west, north, east;

  void SetCardinalDirections();
  // Joins this tile's exit to the entrance of `next` that faces it.
  void ConnectToTile(TerrainTile* next);

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
