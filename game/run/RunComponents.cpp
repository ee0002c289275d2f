// Component types of this folder, by name for content files (with the wave director,
// which lives in game/enemies but belongs to the run's spine).
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/enemies/SpawnManager.h"
#include "game/run/GameManager.h"
#include "game/run/LevelLoader.h"

namespace tw {

void RegisterRunComponents() {
  ComponentRegistry::Register<GameManager>();
  ComponentRegistry::Register<LevelLoader>();
  ComponentRegistry::Register<SpawnManager>();
}

}  // namespace tw
