// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/DamageNumber.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/KeyDisappear.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/OptionsMenu.h"
#include "game/presentation/SFXManager.h"
#include "game/presentation/UICameraController.h"
#include "game/presentation/move_wasd.h"

namespace tw {

// Makes this folder's component types known to the registry so that content files can refer to
// them by name. It has to run before content that uses these types is loaded.
void RegisterPresentationComponents() {
  ComponentRegistry::Register<AchievementManager>();
  ComponentRegistry::Register<DamageNumber>();
  ComponentRegistry::Register<DamageTracker>();
  ComponentRegistry::Register<MusicManager>();
  ComponentRegistry::Register<ObjectPool>();
  ComponentRegistry::Register<OptionsMenu>();
  ComponentRegistry::Register<SFXManager>();
  ComponentRegistry::Register<CameraController>();
  ComponentRegistry::Register<UICameraController>();
  ComponentRegistry::Register<KeyDisappear>();
  // Each type is passed as a template argument, so a new component needs its header included above
  // as well as a line here; a missing include fails at compile time.
  ComponentRegistry::Register<move_wasd>();
}

}  // namespace tw
