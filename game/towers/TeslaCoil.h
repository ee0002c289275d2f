// TeslaCoil: strikes every enemy in the ring around it at once, then runs a lightning
// trail once around the ring, one point per frame.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class TeslaCoil final : public Tower {
  TW_COMPONENT(TeslaCoil)

 public:
  static constexpr float kTrailHeight = 0.75f;
  static constexpr float kTrailJitter = 0.5f;
  static constexpr float kFullTurn = 6.2831855f;

  Ref<Transform> lightningTrail;

  void Fire() override;
  // The coil's turret never turns.
  void AimTurret() override {}
  Task DrawLightning();

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
