// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/towers/BiPlane.h"
#include "game/towers/Dropper.h"
#include "game/towers/Encampment.h"
#include "game/towers/Explosion.h"
#include "game/towers/FlameThrower.h"
#include "game/towers/Landmine.h"
#include "game/towers/Lookout.h"
#include "game/towers/Morter.h"
#include "game/towers/MorterShell.h"
#include "game/towers/Obelisk.h"
#include "game/towers/ParticleBeam.h"
#include "game/towers/Projectile.h"
#include "game/towers/ProjectileFX.h"
#include "game/towers/RadarTower.h"
#include "game/towers/Sawblade.h"
#include "game/towers/SnowFlake.h"
#include "game/towers/TeslaCoil.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerFlyweight.h"
#include "game/towers/TowerManager.h"

namespace tw {

// Makes the component types of the tower folder known to the registry, so that content files can
// name them. One explicit call per type covers the towers, what they fire or drop, their effects,
// and the two bookkeeping components, TowerFlyweight and TowerManager. The base Tower is
// registered too, so a template can use it directly with the standard shot. Run this before
// loading content that names these types. A new component type in the folder needs its include
// above and its own call here.
void RegisterTowerComponents() {
  ComponentRegistry::Register<Tower>();
  ComponentRegistry::Register<Morter>();
  ComponentRegistry::Register<TeslaCoil>();
  ComponentRegistry::Register<FlameThrower>();
  ComponentRegistry::Register<Obelisk>();
  ComponentRegistry::Register<Dropper>();
  ComponentRegistry::Register<Encampment>();
  ComponentRegistry::Register<Lookout>();
  ComponentRegistry::Register<RadarTower>();
  ComponentRegistry::Register<BiPlane>();
  ComponentRegistry::Register<Projectile>();
  ComponentRegistry::Register<MorterShell>();
  ComponentRegistry::Register<Landmine>();
  ComponentRegistry::Register<Sawblade>();
  ComponentRegistry::Register<SnowFlake>();
  ComponentRegistry::Register<ParticleBeam>();
  ComponentRegistry::Register<ProjectileFX>();
  ComponentRegistry::Register<Explosion>();
  ComponentRegistry::Register<TowerFlyweight>();
  ComponentRegistry::Register<TowerManager>();
}

}  // namespace tw
