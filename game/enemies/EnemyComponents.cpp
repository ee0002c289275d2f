// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/enemies/BattleCry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBar.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/WalkAnimator.h"

namespace tw {

void RegisterEnemyComponents() {
  ComponentRegistry::Register<Enemy>();
  ComponentRegistry::Register<BattleCry>();
  ComponentRegistry::Register<HealthBar>();
  ComponentRegistry::Register<WalkAnimator>();
  ComponentRegistry::Register<MonsterManager>();
}

}  // namespace tw
