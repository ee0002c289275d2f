// Shrine: a map feature marker, found by universities, which research beside it. A shrine
// that shows up is reported to the achievements.
#pragma once
#include "game/economy/SpawnableObject.h"

namespace tw {

class Shrine final : public SpawnableObject {
  TW_COMPONENT(Shrine)

 public:
  void Start() override;
};

}  // namespace tw
