// FlameThrower: sprays a cone ahead of its muzzle that reaches half again its scan range;
// the spray and its sound stay on while it has a target and mana.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class ParticleSystem;

class FlameThrower final : public Tower {
  TW_COMPONENT(FlameThrower)

 public:
  Ref<ParticleSystem> flames;
  bool flaming = false;
  bool hasMana = true;
  bool soundPlaying = false;
  // The spray sound's volume, set from the options when it starts.
  float soundVolume = 0;

  void Update() override;
  void Fire() override;
  void PlaySound(bool onOff);

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
