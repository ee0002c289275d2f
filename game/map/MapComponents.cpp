// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/map/Pathfinder.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileGround.h"
#include "game/map/TileManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/map/Waypoint.h"

namespace tw {

// Registers the map's component classes through one explicit call. A new component of this folder
// needs its own line here before content files can refer to it by name.
void RegisterMapComponents() {
  ComponentRegistry::Register<TileManager>();
  ComponentRegistry::Register<TerrainTile>();
  ComponentRegistry::Register<TileGround>();
  ComponentRegistry::Register<TileSpawnLocation>();
  ComponentRegistry::Register<Waypoint>();
  ComponentRegistry::Register<Pathfinder>();
}

}  // namespace tw
