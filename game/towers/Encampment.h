// Encampment: a dropper that throws landmines onto the path cells around it instead of
// dropping shots from above.
#pragma once
#include "game/towers/Dropper.h"

namespace tw {

class Encampment final : public Dropper {
  TW_COMPONENT(Encampment)

 public:
  static constexpr float kJitter = 0.125f;

  void Fire() override;
};

}  // namespace tw
