// The falling snowflake.
#include "game/towers/SnowFlake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace tw {

// Start scatters the flake by up to kJitter on each axis, so flakes dropped from one point come
// down apart. Each step then casts a sphere straight down over the distance the flake is about to
// fall and moves it by that same distance, whatever way the object faces.
void SnowFlake::Start() {
  Projectile::Start();
  const float x = Random::Range(-kJitter, kJitter);
  const float y = Random::Range(-kJitter, kJitter);
  const float z = Random::Range(-kJitter, kJitter);
  transform()->SetPosition(transform()->position() + glm::vec3(x, y, z));
}

void SnowFlake::MoveProjectile() {
  transform()->SetPosition(transform()->position() + glm::vec3(0, -speed * Time::fixedDeltaTime, 0));
}

void SnowFlake::CheckForHits() {
  RaycastHit hit;
  if (Physics::SphereCast(transform()->position(), kRadius, glm::vec3(0, -1, 0), hit, speed * Time::fixedDeltaTime,
                          layermask.value, QueryTriggerInteraction::Collide))
    OnHit(hit);
}

}  // namespace tw
