// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace tw {

void RegisterMapComponents() {}

}  // namespace tw
