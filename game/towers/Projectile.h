// Projectile: a shot that flies on its own in fixed steps: a straight bolt that may home
// in, casts ahead each step and hands its tower's figures to the enemy it hits. The
// other kinds of shot derive from it and change movement, hit test or hit effect.
//
//   | first frame       | launch sound                                                |
//   | every fixed step  | life countdown, CheckForHits, MoveProjectile, AlterCourse   |
//   | a hit             | damage, trail unparented and faded, shot destroyed          |
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "game/presentation/Sound.h"
#include "game/towers/TowerType.h"

namespace tw {

class IDamageable;
class ProjectileFX;
struct RaycastHit;

class Projectile : public Component {
  TW_COMPONENT(Projectile)

 public:
  // Authored.
  Sound launchSound = Sound::None;
  Sound hitSound = Sound::None;
  LayerMask layermask;
  bool homing = false;
  float maximumLifeTime = 10;
  Ref<GameObject> detachOnDestruction;
  Ref<ProjectileFX> extraFX;

  // Copied from the tower at launch.
  TowerType shotBy = TowerType::Crossbow;
  float speed = 0;
  Ref<GameObject> target;
  int damage = 0, healthDamage = 0, armorDamage = 0, shieldDamage = 0;
  float slowPercent = 0, bleedPercent = 0, burnPercent = 0, poisonPercent = 0, critChance = 0, stunChance = 0;

  // Overridable slots, in order.
  void Start() override;
  void FixedUpdate() override;
  virtual void SetStats(TowerType whoShotMe, GameObject* _target, float spd, int dmg, int healthDmg, int armorDmg,
                        int shieldDmg, float slow, float bleed, float burn, float poison, float crit, float stun);
  virtual void MoveProjectile();
  virtual void AlterCourse();
  virtual void CheckForHits();
  virtual void OnHit(const RaycastHit& hit);
  virtual void DealDamage(IDamageable* damageable);

  void Reflect(FieldVisitor& v) override;

 protected:
  // The target while it is still in play.
  GameObject* Target() const;
  // Lets the trail go on alone and fade, then destroys the shot.
  void EndShot();
  // Deals damage to a collider's object if it can take it; false otherwise.
  bool DamageCollider(Collider* c);
};

}  // namespace tw
