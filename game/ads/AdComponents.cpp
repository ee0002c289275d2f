// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ads/AndroidAdLib.h"

namespace tw {

void RegisterAdComponents() { ComponentRegistry::Register<AndroidAdLib>(); }

}  // namespace tw
