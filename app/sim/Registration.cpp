// Calls each library's Register...Components() when that library is part of the build.
#include "app/sim/Registration.h"

#if defined(TW_PHYSICS_AVAILABLE) && __has_include("engine/physics/PhysicsComponents.h")
#include "engine/physics/PhysicsComponents.h"
// Set only when the header above was included, so the guarded call further down is not compiled
// without it.
#define TW_SIM_PHYSICS 1
#endif
#if defined(TW_UI_AVAILABLE) && __has_include("engine/ui/UiComponents.h")
#include "engine/ui/UiComponents.h"
#define TW_SIM_UI 1
#endif
#if defined(TW_RENDER_AVAILABLE) && __has_include("engine/render/RenderComponents.h")
#include "engine/render/RenderComponents.h"
#define TW_SIM_RENDER 1
#endif
#if defined(TW_GAME_AVAILABLE) && __has_include("game/GameComponents.h")
#include "game/GameComponents.h"
#define TW_SIM_GAME 1
#endif

namespace tw::sim {

void RegisterAllComponents() {
  // The first call registers and later ones return. The flag is set before the work, so a call
  // made from inside a registration returns too.
  static bool done = false;
  if (done) return;
  done = true;
#ifdef TW_SIM_PHYSICS
  RegisterPhysicsComponents();
#endif
#ifdef TW_SIM_UI
  RegisterUiComponents();
#endif
#ifdef TW_SIM_RENDER
  RegisterRenderComponents();
#endif
#ifdef TW_SIM_GAME
  RegisterGameComponents();
#endif
}

}  // namespace tw::sim
