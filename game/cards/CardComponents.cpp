// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/cards/CardManager.h"

namespace tw {

void RegisterCardComponents() { ComponentRegistry::Register<CardManager>(); }

}  // namespace tw
