// ManaCrystal: a map feature marker, found by mana siphons, which gather mana from it.
#pragma once
#include "game/economy/SpawnableObject.h"

namespace tw {

class ManaCrystal final : public SpawnableObject {
  TW_COMPONENT(ManaCrystal)
};

}  // namespace tw
