// The obelisk's beam, its time on target and its growing hit.
#include "game/towers/Obelisk.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "game/enemies/IDamageable.h"
#include "game/presentation/OptionsMenu.h"
#include "game/towers/TowerManager.h"

namespace tw {

// Fires a beam whose hits grow while it stays on one target. Update aims each frame and fires at
// gaps of rps; Fire pays and DealDamage strikes, so the beam and its sound come on only with a
// hit. HideBeam ends both when the target is lost or a shot can't be paid.
void Obelisk::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "beam", beam);
}

void Obelisk::HideBeam() {
  if (GameObject* b = beam.Get()) b->SetActive(false);
  PlaySound(false);
}

void Obelisk::Update() {
  if (Target()) {
    if (turret) AimTurret();
    GainXP();
  } else {
    HideBeam();
  }
  timeSinceLastShot += Time::deltaTime;
  if (Target() && timeSinceLastShot > rps) {
    Fire();
    timeSinceLastShot = 0;
  }
}

void Obelisk::Fire() {
  if (consumesMana && !PayMana(manaConsumptionRate)) {
    HideBeam();
    return;
  }
  DealDamage();
}

void Obelisk::DealDamage() {
  GameObject* target = Target();
  IDamageable* d = target ? target->GetComponent<IDamageable>() : nullptr;
  if (!d) return;
  if (lastThingIHit.Get() == target) {
    // Counted in shot gaps, not frames: the first hit on a target stands at 0, the second at rps.
    // Losing the target does not clear it; hitting another does.
    timeOnTarget += rps;
  } else {
    timeOnTarget = 0;
    lastThingIHit = target;
  }
  const TowerManager* tm = TowerManager::instance.Get();
  const float multiplier = tm ? tm->obeliskTimeOnTargetMultiplier : 0.0f;
  // With damage 10 and multiplier 2, 3.5 seconds add 7, and from 5 seconds on the bonus stays at
  // 10. The inner max keeps the clamp's bounds in order if damage is negative.
  const int extra = std::clamp(static_cast<int>(std::floor(timeOnTarget * multiplier)), 0, std::max(damage, 0));
  d->TakeDamage(towerType, damage + extra, healthDamage, armorDamage, shieldDamage, slowPercent, bleedPercent,
                burnPercent, poisonPercent, critChance, stunChance);
  if (GameObject* b = beam.Get()) b->SetActive(true);
  PlaySound(true);
}

void Obelisk::AimTurret() {
  Transform* t = turret.Get();
  GameObject* target = Target();
  if (!t || !target) return;
  const glm::vec3 v = target->transform()->position() - t->position() + glm::vec3(0, 0.5f, 0);
  if (glm::dot(v, v) > 1e-12f) t->SetRotation(LookRotation(v, {0, 1, 0}));
  // The z scale follows the distance to the aim point, half a unit above the target's position.
  if (GameObject* b = beam.Get()) b->transform()->SetLocalScale({1, 1, glm::length(v)});
}

void Obelisk::PlaySound(bool onOff) {
  if (onOff && !soundPlaying) {
    const OptionsMenu* o = OptionsMenu::instance.Get();
    soundVolume = o ? o->sfxVolume * o->masterVolume : 0.0f;
    soundPlaying = true;
  } else if (!onOff && soundPlaying) {
    soundPlaying = false;
  }
}

}  // namespace tw
