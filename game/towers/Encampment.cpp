// The encampment's mine throw.
#include "game/towers/Encampment.h"

#include "engine/core/Random.h"
#include "game/towers/Landmine.h"

namespace tw {

void Encampment::Fire() {
  if (consumesMana && !PayMana(manaConsumptionRate)) return;
  glm::vec2 d;
  if (!PickDropPoint(d)) return;
  const float jx = Random::Range(-kJitter, kJitter);
  const float jz = Random::Range(-kJitter, kJitter);
  const glm::vec3 p = transform()->position();
  Projectile* shot = LaunchShot(p, glm::quat(1, 0, 0, 0), nullptr, projectileSpeed);
  if (auto* mine = dynamic_cast<Landmine*>(shot)) {
    mine->blastRadius = blastRadius;
    // Mines land on the ground, whatever the height of the camp.
    mine->SetEndPosition({p.x + d.x + jx, 0, p.z + d.y + jz});
  }
}

}  // namespace tw
