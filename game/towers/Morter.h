// Morter: lobs shells at the point where its target will be when the shell lands. Far
// targets take longer flights, in proportion to the squared distance.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class Morter final : public Tower {
  TW_COMPONENT(Morter)

 public:
  // Flight time for a target at squared distance d2: projectileSpeed is the shortest.
  float FlightTime(float d2) const;

  void Fire() override;
  // The mortar's turret never turns.
  void AimTurret() override {}
};

}  // namespace tw
