// Sawblade: the shredder's shot. It homes in on its target, then runs back along the
// enemy path towards the entrances, cutting every enemy it touches once, each cut with
// one less base damage, until its damage, its life or the path behind it runs out.
#pragma once
#include "engine/core/InsertionSet.h"
#include "game/towers/Projectile.h"

namespace tw {

class Pathfinder;
class Waypoint;

class Sawblade final : public Projectile {
  TW_COMPONENT(Sawblade)

 public:
  // Closer than this (squared) counts as reached.
  static constexpr float kReachSquared = 0.125f;
  static constexpr float kHalfSize = 0.25f;

  Ref<Pathfinder> targetPathfinder;
  Ref<Waypoint> nextWaypoint;
  bool pathMode = false;
  InsertionSet<Ref<Collider>> targetsHit;

  void SetStats(TowerType whoShotMe, GameObject* _target, float spd, int dmg, int healthDmg, int armorDmg,
                int shieldDmg, float slow, float bleed, float burn, float poison, float crit, float stun) override;
  void AlterCourse() override;
  void CheckForHits() override;

 private:
  // Turns back towards the entrances: a random predecessor of `nextWaypoint`, or the end
  // of the saw when there is none.
  void PreviousWaypoint();
};

}  // namespace tw
