// The flame thrower's spray state and its cone.
#include "game/towers/FlameThrower.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/OptionsMenu.h"

namespace tw {

// Keeps the spray running across shots while Fire deals the damage. The two meet in hasMana: a
// shot that can't be paid clears it, the next Update stops the spray, and a later paid shot sets
// it again.
void FlameThrower::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "flames", flames);
}

void FlameThrower::Update() {
  const bool hasTarget = Target() != nullptr;
  // The empty branch leaves things as they are: spraying with a target, or idle without one.
  if (hasMana && hasTarget && !flaming) {
    if (ParticleSystem* f = flames.Get()) f->Play();
    PlaySound(true);
    flaming = true;
  } else if (hasMana && (hasTarget || !flaming)) {
  } else {
    if (ParticleSystem* f = flames.Get()) f->Stop();
    PlaySound(false);
    flaming = false;
  }
  Tower::Update();
}

void FlameThrower::Fire() {
  if (consumesMana) {
    hasMana = PayMana(manaConsumptionRate);
    if (!hasMana) return;
  }
  const Transform* m = muzzle ? muzzle.Get() : transform();
  // A range of 3 sweeps a sphere of radius 0.5 over 4.5 units.
  for (const RaycastHit& hit : Physics::SphereCastAll(m->position(), range / 6.0f, m->forward(), range * 1.5f,
                                                      enemyLayerMask.value, QueryTriggerInteraction::Collide))
    Strike(hit.collider, damage);
}

void FlameThrower::PlaySound(bool onOff) {
  if (onOff && !soundPlaying) {
    const OptionsMenu* o = OptionsMenu::instance.Get();
    // Read once per spray; a later change of the options waits for the next start.
    soundVolume = o ? o->sfxVolume * o->masterVolume : 0.0f;
    soundPlaying = true;
  } else if (!onOff && soundPlaying) {
    soundPlaying = false;
  }
}

}  // namespace tw
