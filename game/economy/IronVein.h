// IronVein: a map feature marker, found by mines, which raise the base's health.
#pragma once
#include "game/economy/SpawnableObject.h"

namespace tw {

class IronVein final : public SpawnableObject {
  TW_COMPONENT(IronVein)
};

}  // namespace tw
