// The radar: its plane, the copy of its figures and the target hand-over.
#include "game/towers/RadarTower.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/towers/BiPlane.h"

namespace tw {

// MakePlane creates the plane, SetStats copies the tower's computed figures into it, and Update
// offers it the target that the base class scan has chosen. Demolish destroys the plane first and
// then leaves the tower to the base class.
void RadarTower::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "biPlaneTemplate", biPlaneTemplate);
}

void RadarTower::MakePlane() {
  // Start and SetStats both come through here, so this check keeps the second call from making
  // another plane.
  if (myPlane || !biPlaneTemplate) return;
  const glm::vec3 p = transform()->position();
  GameObject* g = Instantiate(biPlaneTemplate.Get(), {p.x - 50, p.y + 5, p.z}, glm::quat(1, 0, 0, 0));
  myPlane = g ? g->GetComponent<BiPlane>() : nullptr;
}

void RadarTower::Start() {
  MakePlane();
  Tower::Start();
}

void RadarTower::SetStats() {
  // The base class has to work the figures out before they are copied; level gains call this
  // again, which keeps the plane's copies current.
  Tower::SetStats();
  MakePlane();
  BiPlane* plane = myPlane.Get();
  if (!plane) return;
  plane->damage = damage;
  plane->healthDamage = healthDamage;
  plane->armorDamage = armorDamage;
  plane->shieldDamage = shieldDamage;
  plane->rps = rps;
  plane->slowPercent = slowPercent;
  plane->bleedPercent = bleedPercent;
  plane->burnPercent = burnPercent;
  plane->poisonPercent = poisonPercent;
  plane->critChance = critChance;
  plane->stunChance = stunChance;
}

void RadarTower::Update() {
  AimAndLearn();
  timeSinceLastShot += Time::deltaTime;
  if (Target() && timeSinceLastShot > kHandOverInterval) {
    SendTargetInfo(Target());
    // The timer restarts even when the plane already had a target and ignored the offer.
    timeSinceLastShot = 0;
  }
}

void RadarTower::SendTargetInfo(GameObject* target) {
  if (BiPlane* plane = myPlane.Get(); plane && !plane->Target()) plane->target = target;
}

void RadarTower::Demolish() {
  if (gameObject()->destroyed()) return;
  if (BiPlane* plane = myPlane.Get()) Destroy(plane->gameObject());
  Tower::Demolish();
}

}  // namespace tw
