// The particle beam's jittering trail.
#include "game/towers/ParticleBeam.h"

#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"

namespace tw {

// Each step runs the base move and then puts the trail at a fresh random offset from the bolt's
// new position; a hit pins the trail to the impact point before the base class ends the shot.
void ParticleBeam::Reflect(FieldVisitor& v) {
  Projectile::Reflect(v);
  Field(v, "beamTrail", beamTrail);
}

void ParticleBeam::MoveProjectile() {
  Projectile::MoveProjectile();
  const float x = Random::Range(-1.0f, 1.0f);
  // Drawn from 0 upwards, unlike x and z, so the trail does not dip below the bolt.
  const float y = Random::Range(0.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  if (Transform* trail = beamTrail.Get()) trail->SetPosition(transform()->position() + glm::vec3(x, y, z));
}

void ParticleBeam::OnHit(const RaycastHit& hit) {
  if (Transform* trail = beamTrail.Get()) trail->SetPosition(hit.point);
  Projectile::OnHit(hit);
}

}  // namespace tw
