// Obelisk: holds a beam on one enemy and hits harder the longer it stays on it, up to
// twice its damage; a new target starts again from nothing.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class IDamageable;

class Obelisk final : public Tower {
  TW_COMPONENT(Obelisk)

 public:
  Ref<GameObject> beam;
  bool soundPlaying = false;
  float soundVolume = 0;
  // The enemy hit last, by its object.
  Ref<GameObject> lastThingIHit;
  float timeOnTarget = 0;

  void Update() override;
  void Fire() override;
  void AimTurret() override;
  void DealDamage();
  void PlaySound(bool onOff);

  void Reflect(FieldVisitor& v) override;

 private:
  void HideBeam();
};

}  // namespace tw
