// ParticleBeam: the particle cannon's shot, a bolt whose trail jitters around it as it
// flies and snaps to the point it hits.
#pragma once
#include "game/towers/Projectile.h"

namespace tw {

class ParticleBeam final : public Projectile {
  TW_COMPONENT(ParticleBeam)

 public:
  Ref<Transform> beamTrail;

  void MoveProjectile() override;
  void OnHit(const RaycastHit& hit) override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
