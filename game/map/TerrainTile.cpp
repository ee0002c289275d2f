// A tile's compass sides after its turn, and joining its exit to the next tile.
#include "game/map/TerrainTile.h"

#include "engine/core/Log.h"
#include "engine/math/Numbers.h"
#include "game/map/Waypoint.h"

namespace tw {

void TerrainTile::Reflect(FieldVisitor& v) {
  Field(v, "last", last, kFieldRequired);
  Field(v, "left", left);
  Field(v, "top", top);
  Field(v, "right", right);
}

void TerrainTile::SetCardinalDirections() {
  const float yaw = transform()->eulerAngles().y;
  if (yaw == 0.0f) {
    south = last, west = left, north = top, east = right;
  } else if (yaw == 90.0f) {
    south = right, west = last, north = left, east = top;
  } else if (yaw == 180.0f) {
    south = top, west = right, north = last, east = left;
  } else if (yaw == 270.0f) {
    south = left, west = top, north = right, east = last;
  } else {
    Log::Error(name() + " not at a proper rotation. Current rotation: " + FloatText(yaw));
  }
}

void TerrainTile::ConnectToTile(TerrainTile* nextTile) {
  const float yaw = transform()->eulerAngles().y;
  Ref<Waypoint> facing;
  if (yaw == 0.0f) facing = nextTile->north;
  else if (yaw == 90.0f) facing = nextTile->east;
  else if (yaw == 180.0f) facing = nextTile->south;
  else if (yaw == 270.0f) facing = nextTile->west;
  else {
    Log::Error(name() + " not at a proper rotation");
    return;
  }
  // A closed side facing the exit would leave the new path hanging; say so instead of crashing.
  if (!facing || !last) {
    Log::Error(name() + " has no open side to join");
    return;
  }
  last->next = facing;
  facing->AddPreviousWaypoint(last.Get());
}

}  // namespace tw
