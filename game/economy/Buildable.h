// Finding the buildable side (IBuildable) of a map object: placement, panels and demolish
// buttons talk to whichever component of the object implements it.
#pragma once
#include "engine/core/GameObject.h"
#include "game/economy/IBuildable.h"

namespace tw {

// The first component of `object` that implements IBuildable, or null.
inline IBuildable* FindBuildable(const GameObject* object) {
  if (!object || object->destroyed()) return nullptr;
  for (const auto& c : object->components())
    if (auto* b = dynamic_cast<IBuildable*>(c.get())) return b;
  return nullptr;
}

}  // namespace tw
