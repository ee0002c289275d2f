// The base shot: flight, homing, the ray ahead and the hit.
#include "game/towers/Projectile.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/IDamageable.h"
#include "game/presentation/SFXManager.h"
#include "game/towers/ProjectileFX.h"
#include "game/towers/Tower.h"

namespace tw {

// Each fixed step counts the life down, casts a ray ahead, then moves the shot and, if it homes,
// turns it. SetStats has to run before the first step, because speed and damage start at zero and
// the target starts empty. A hit goes through OnHit, which damages the collider's object and then
// calls EndShot to free the trail and destroy the shot. Derived shots replace single steps inside
// this fixed sequence.
void Projectile::Reflect(FieldVisitor& v) {
  Field(v, "launchSound", launchSound);
  Field(v, "hitSound", hitSound);
  Field(v, "layermask", layermask);
  Field(v, "homing", homing);
  Field(v, "maximumLifeTime", maximumLifeTime);
  Field(v, "detachOnDestruction", detachOnDestruction);
  Field(v, "extraFX", extraFX);
}

void Projectile::SetStats(TowerType whoShotMe, GameObject* _target, float spd, int dmg, int healthDmg, int armorDmg,
                          int shieldDmg, float slow, float bleed, float burn, float poison, float crit, float stun) {
  shotBy = whoShotMe;
  target = _target;
  speed = spd;
  damage = dmg;
  healthDamage = healthDmg;
  armorDamage = armorDmg;
  shieldDamage = shieldDmg;
  slowPercent = slow;
  bleedPercent = bleed;
  burnPercent = burn;
  poisonPercent = poison;
  critChance = crit;
  stunChance = stun;
}

void Projectile::Start() {
  if (launchSound != Sound::None)
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(launchSound, transform()->position());
}

void Projectile::FixedUpdate() {
  maximumLifeTime -= Time::fixedDeltaTime;
  // The rest of the step still runs; the object goes at the end of the frame.
  if (maximumLifeTime < 0) Destroy(gameObject());
  CheckForHits();
  // A hit ends the shot at once: it neither moves nor steers after it.
  if (gameObject()->destroyed()) return;
  MoveProjectile();
  // Turning comes last, so the cast and the move of one step share a direction and the new heading
  // counts from the next step.
  if (homing) AlterCourse();
}

void Projectile::MoveProjectile() {
  transform()->SetPosition(transform()->position() + transform()->forward() * (speed * Time::fixedDeltaTime));
}

GameObject* Projectile::Target() const { return InPlay(target.Get()) ? target.Get() : nullptr; }

// Without a target in play the shot keeps its last heading and flies on until it hits something or
// its life ends.
void Projectile::AlterCourse() {
  if (GameObject* t = Target()) transform()->LookAt(t->transform()->position() + glm::vec3(0, 0.25f, 0));
}

// The ray is as long as the coming move, so successive casts leave no gap: at speed 20 and a step
// of 0.02 s both cover 0.4 units.
void Projectile::CheckForHits() {
  RaycastHit hit;
  if (Physics::Raycast(transform()->position(), transform()->forward(), hit, speed * Time::fixedDeltaTime,
                       layermask.value, QueryTriggerInteraction::Collide))
    OnHit(hit);
}

bool Projectile::DamageCollider(Collider* c) {
  if (!c || !c->gameObject()) return false;
  IDamageable* d = c->gameObject()->GetComponent<IDamageable>();
  if (!d) return false;
  DealDamage(d);
  return true;
}

// The result of the damage call is ignored: a collider that cannot take damage stops the shot as
// well.
void Projectile::OnHit(const RaycastHit& hit) {
  DamageCollider(hit.collider);
  EndShot();
}

void Projectile::EndShot() {
  // The trail must leave its parent before the shot is destroyed, or it would go with it.
  if (GameObject* trail = detachOnDestruction.Get()) trail->transform()->SetParent(nullptr, true);
  if (ProjectileFX* fx = extraFX.Get()) fx->OnDetach();
  Destroy(gameObject());
}

void Projectile::DealDamage(IDamageable* damageable) {
  if (!damageable) return;
  damageable->TakeDamage(shotBy, damage, healthDamage, armorDamage, shieldDamage, slowPercent, bleedPercent,
                         burnPercent, poisonPercent, critChance, stunChance);
  if (hitSound != Sound::None)
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(hitSound, transform()->position());
}

}  // namespace tw
