// The mortar's lead and launch.
#include "game/towers/Morter.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"
#include "game/enemies/Enemy.h"
#include "game/towers/MorterShell.h"

namespace tw {

float Morter::FlightTime(float d2) const {
  // Without a range of its own every distance counts as near.
  const float reach = 2.0f * baseRange * baseRange;
  return projectileSpeed * (reach > 0 ? std::max(1.0f, d2 / reach) : 1.0f);
}

void Morter::Fire() {
  if (consumesMana && !PayMana(finalManaConsumption)) return;
  Enemy* enemy = TargetEnemy();
  if (!enemy) return;
  const glm::vec3 toTarget = enemy->transform()->position() - transform()->position();
  const float t = FlightTime(glm::dot(toTarget, toTarget));
  // An enemy standing still (frozen, or stopped) has no path ahead to predict: aim where
  // it stands rather than at the prediction's fallback point.
  auto lead = [&] {
    return enemy->currentSpeed * t > 0 ? enemy->GetFuturePosition(t) : enemy->transform()->position();
  };
  const glm::vec3 aim = lead();
  const Transform* pivot = turret ? turret.Get() : transform();
  glm::vec3 flat(aim.x - pivot->position().x, 0, aim.z - pivot->position().z);
  if (glm::dot(flat, flat) < 1e-12f) flat = transform()->forward();
  const glm::quat r = LookRotation(flat, {0, 1, 0});
  const Transform* m = muzzle ? muzzle.Get() : transform();
  Projectile* shot = LaunchShot(m->position(), r, enemy->gameObject(), t);
  if (auto* shell = dynamic_cast<MorterShell*>(shot)) {
    shell->SetMorterPhysics(lead());
    shell->blastRadius = blastRadius;
  }
  AttachShotFX(shot);
}

}  // namespace tw
