// Grave: a map feature marker, found by haunted houses, which tax the dead.
#pragma once
#include "game/economy/SpawnableObject.h"

namespace tw {

class Grave final : public SpawnableObject {
  TW_COMPONENT(Grave)
};

}  // namespace tw
