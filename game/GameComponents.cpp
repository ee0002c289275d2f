/*
 * Fills the component registry for the programs in one call: the engine's camera, physics,
 * interface and render types first, then the game's, gathered through one function per subsystem
 * folder.
 */
#include "game/GameComponents.h"

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace tw {

void RegisterGameComponents() {
  RegisterRunComponents();
  RegisterMapComponents();
  RegisterEnemyComponents();
  RegisterTowerComponents();
  RegisterEconomyComponents();
  RegisterCardComponents();
  RegisterPresentationComponents();
  RegisterAdComponents();
}

void RegisterAllComponents() {
  // Makes repeated calls harmless here; RegisterGameComponents called directly is not covered by
  // this flag.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Register<Camera>();
  RegisterPhysicsComponents();
  RegisterUiComponents();
  RegisterRenderComponents();
  RegisterGameComponents();
}

}  // namespace tw
