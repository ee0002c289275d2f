// SnowFlake: the frost keep's shot, dropped from above a path cell. It falls straight
// down and hits the first thing under it.
#pragma once
#include "game/towers/Projectile.h"

namespace tw {

class SnowFlake final : public Projectile {
  TW_COMPONENT(SnowFlake)

 public:
  static constexpr float kJitter = 0.25f;
  static constexpr float kRadius = 0.125f;

  void Start() override;
  void MoveProjectile() override;
  void CheckForHits() override;
};

}  // namespace tw
