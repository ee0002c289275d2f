// The tesla coil's ring strike and its lightning trail.
#include "game/towers/TeslaCoil.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/presentation/SFXManager.h"

namespace tw {

void TeslaCoil::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "lightningTrail", lightningTrail);
}

void TeslaCoil::Fire() {
  if (consumesMana && !PayMana(manaConsumptionRate)) return;
  const glm::vec3 p = transform()->position();
  // The ring is centred on the ground below the coil, not on the coil itself.
  for (Collider* c :
       Physics::OverlapSphere({p.x, 0, p.z}, range, enemyLayerMask.value, QueryTriggerInteraction::Collide))
    Strike(c, damage);
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(Sound::TeslaZap, p);
  StartTask(DrawLightning());
}

Task TeslaCoil::DrawLightning() {
  for (float i = 0; i <= kFullTurn; i += 0.5f) {
    const float ox = Random::Range(-kTrailJitter, kTrailJitter);
    const float oy = Random::Range(-kTrailJitter, kTrailJitter);
    const float oz = Random::Range(-kTrailJitter, kTrailJitter);
    const glm::vec3 p = transform()->position();
    if (Transform* trail = lightningTrail.Get())
      trail->SetPosition({p.x + std::sin(i) * range + ox, kTrailHeight + oy, p.z + std::cos(i) * range + oz});
    co_await EndOfFrame();
  }
}

}  // namespace tw
