// The saw blade's chase, its run back along the path and its cuts.
#include "game/towers/Sawblade.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"

namespace tw {

namespace {

// The saw has two modes, told apart by pathMode. While it chases, AlterCourse faces the target and
// keeps noting the waypoint the target is heading for; once the target is lost, reached or
// touched, the saw switches to path mode for good and follows predecessors from that waypoint.
// CheckForHits runs before the move in each step and can make the switch too. Steering depends on
// the homing flag, since the base step calls AlterCourse only when it is set.
float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

void Sawblade::SetStats(TowerType whoShotMe, GameObject* _target, float spd, int dmg, int healthDmg, int armorDmg,
                        int shieldDmg, float slow, float bleed, float burn, float poison, float crit, float stun) {
  Projectile::SetStats(whoShotMe, _target, spd, dmg, healthDmg, armorDmg, shieldDmg, slow, bleed, burn, poison, crit,
                       stun);
  targetPathfinder = _target ? _target->GetComponent<Pathfinder>() : nullptr;
  if (Pathfinder* p = targetPathfinder.Get()) nextWaypoint = p->currentWaypoint;
}

void Sawblade::PreviousWaypoint() {
  Waypoint* w = nextWaypoint.Get();
  const std::vector<Ref<Waypoint>> previous = w ? w->GetPreviousWaypoints() : std::vector<Ref<Waypoint>>{};
  // Covers both a waypoint without predecessors and having no waypoint at all, as when the saw was
  // launched without a target.
  if (previous.empty()) {
    Destroy(gameObject());
    return;
  }
  nextWaypoint = previous[static_cast<size_t>(Random::Range(0, static_cast<int>(previous.size())))];
}

void Sawblade::AlterCourse() {
  const glm::vec3 p = transform()->position();
  if (!pathMode) {
    // Refreshed while chasing, so the way back starts from the stretch the enemy is on now; if the
    // pathfinder is gone, the last noted waypoint stays.
    if (Pathfinder* tp = targetPathfinder.Get()) nextWaypoint = tp->currentWaypoint;
    GameObject* t = Target();
    // The limit is a squared distance: 0.125 means about 0.35 units.
    if (!t || DistanceSquared(p, t->transform()->position()) < kReachSquared) {
      PreviousWaypoint();
      pathMode = true;
    } else {
      transform()->LookAt(t->transform()->position());
      return;
    }
  }
  if (Waypoint* w = nextWaypoint.Get(); w && DistanceSquared(p, w->transform()->position()) < kReachSquared)
    PreviousWaypoint();
  if (Waypoint* w = nextWaypoint.Get()) transform()->LookAt(w->transform()->position());
}

void Sawblade::CheckForHits() {
  const std::vector<Collider*> found =
      Physics::OverlapBox(transform()->position(), glm::vec3(kHalfSize), glm::quat(1, 0, 0, 0), layermask.value,
                          QueryTriggerInteraction::Collide);
  GameObject* t = Target();
  for (Collider* c : found) {
    if (!pathMode && t && c->gameObject() == t) {
      PreviousWaypoint();
      pathMode = true;
    }
    const Ref<Collider> ref(c);
    if (targetsHit.Contains(ref)) continue;
    if (DamageCollider(c)) {
      // Only the base damage wears down, and after the cut: a saw with 3 deals 3, 2 and 1, and the
      // third cut destroys it.
      damage -= 1;
      // The loop goes on: every collider touched this step is still cut.
      if (damage <= 0) Destroy(gameObject());
    }
    // Colliders that took no damage are remembered too, so they are not tried again in later
    // steps.
    targetsHit.Add(ref);
  }
}

}  // namespace tw
