// An offered spot: registers with the wave director and grows the map when picked.
#include "game/map/TileSpawnLocation.h"

#include "engine/core/Runtime.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TileManager.h"

namespace tw {

void TileSpawnLocation::Reflect(FieldVisitor& v) {
  Field(v, "posX", posX);
  Field(v, "posY", posY);
  Field(v, "eulerAngle", eulerAngle);
}

bool TileSpawnLocation::Invoke(std::string_view method, const std::string&) {
  if (method != "SpawnTile") return false;
  SpawnTile();
  return true;
}

void TileSpawnLocation::Start() {
  SpawnManager* waves = SpawnManager::instance.Get();
  if (!waves) return;
  waves->tileSpawnUis.Add(gameObject());
  if (waves->combat) gameObject()->SetActive(false);
}

void TileSpawnLocation::SpawnTile() {
  // A second press in the same frame (the object is only gone at its end) must not
  // place a second tile on the same cell.
  if (gameObject()->destroyed()) return;
  if (TileManager* tiles = TileManager::instance.Get()) tiles->SpawnNewTile(posX, posY, eulerAngle);
  SpawnManager* waves = SpawnManager::instance.Get();
  if (waves) waves->tileSpawnUis.Remove(gameObject());
  if (waves) waves->StartNextWave();
  Destroy(gameObject());
}

}  // namespace tw
