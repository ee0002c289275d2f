// The plane's flight pattern, bursts and reloads.
#include "game/towers/BiPlane.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "game/towers/Projectile.h"
#include "game/towers/Tower.h"

namespace tw {

// Steers a plane through repeated attack runs, one FlightPath step per frame. Each step picks an
// aim point, updates flyingTowards from the distance, derives turn rate and pitch, then moves the
// plane along its nose. Fire is called from inside that step, so shots depend on the same angle
// and distance that steer the plane. Ammo, filled in Start, comes back only on a close pass.
void BiPlane::Reflect(FieldVisitor& v) {
  Field(v, "towerType", towerType);
  Field(v, "speed", speed);
  Field(v, "turnTime", turnTime);
  Field(v, "minDistance", minDistance);
  Field(v, "maxDistance", maxDistance);
  Field(v, "attackDistance", attackDistance);
  Field(v, "maxAmmo", maxAmmo);
  Field(v, "projectile", projectile);
  Field(v, "projectileSpeed", projectileSpeed);
  Field(v, "muzzle", muzzle);
  Field(v, "artTransform", artTransform);
}

GameObject* BiPlane::Target() const { return InPlay(target.Get()) ? target.Get() : nullptr; }

void BiPlane::Start() {
  ammo = maxAmmo;
  heading = transform()->eulerAngles().y;
}

void BiPlane::Update() { FlightPath(); }

void BiPlane::FlightPath() {
  const float dt = Time::deltaTime;
  Transform* t = transform();
  GameObject* tg = Target();
  const glm::vec3 a = tg ? tg->transform()->position() : glm::vec3(0, kCruiseAltitude, 0);
  const glm::vec3 p = t->position();
  const glm::vec3 toAim = a - p;
  const float d2 = glm::dot(toAim, toAim);

  float theta = 0;
  // Between the two distances flyingTowards keeps its value. With the defaults the plane comes
  // within 3 units, then holds its heading with theta at 0 and turns back only at 12. Altitude
  // counts in the distance.
  if (d2 <= minDistance * minDistance) {
    flyingTowards = false;
    ammo = maxAmmo;
  } else {
    if (d2 >= maxDistance * maxDistance) flyingTowards = true;
    if (flyingTowards) {
      // Seen from above with x to the right and z upwards: positive when the aim point
      // lies counter-clockwise of the heading.
      const glm::vec3 f = t->forward();
      const float cross = f.x * toAim.z - f.z * toAim.x;
      const float dot = f.x * toAim.x + f.z * toAim.z;
      // Facing +z with the aim point towards +x, cross is negative and theta is -90.
      theta = std::atan2(cross, dot) * mathf::kRad2Deg;
    }
  }

  const bool attacking = tg && flyingTowards && d2 <= attackDistance * attackDistance;
  if (attacking) {
    desiredAltitude += (std::min(a.y, kAttackAltitude) - desiredAltitude) * dt * 1.5f;
    if (std::fabs(theta) < kFiringCone) Fire();
  } else {
    desiredAltitude += (kCruiseAltitude - desiredAltitude) * dt * 3.0f;
  }
  const float e = p.y - desiredAltitude;

  // Full turn rate from 15 degrees off; a turnTime of 3 makes that 30 degrees a second.
  const float omega = mathf::Clamp(theta * 6.0f, -90.0f, 90.0f);
  // e is positive when the plane is too high, and a positive pitch points the nose down; 7.5 units
  // off already gives the full 45 degrees.
  const float pitch = mathf::Clamp(e * 6.0f, -45.0f, 45.0f);
  // A positive yaw turns clockwise seen from above, so a turn towards positive θ is a
  // negative yaw.
  heading -= omega * dt / turnTime;
  t->SetEulerAngles({pitch, heading, 0});
  t->SetPosition(t->position() + t->forward() * (speed * dt));

  desiredTilt += (omega - desiredTilt) * dt;
  // Rolling into the turn raises the outer wing.
  if (Transform* art = artTransform.Get()) art->SetEulerAngles({pitch, heading, desiredTilt});
}

void BiPlane::Fire() {
  if (ammo <= 0) return;
  // rps is the gap between shots in seconds.
  if (Time::time >= static_cast<double>(timeOfLastShot) + rps) {
    ammo -= 1;
    timeOfLastShot = static_cast<float>(Time::time);
    LaunchProjectile();
  }
}

void BiPlane::LaunchProjectile() {
  float r[6];
  // Two draws are summed per axis, so the scatter reaches 0.66 units but gathers near the middle.
  for (float& v : r) v = Random::Range(-0.33f, 0.33f);
  GameObject* tg = Target();
  Transform* m = muzzle ? muzzle.Get() : transform();
  if (tg) m->LookAt(tg->transform()->position() + glm::vec3(r[0] + r[1], r[2] + r[3], r[4] + r[5]));
  if (!projectile) return;
  GameObject* g = Instantiate(projectile.Get(), m->position(), m->rotation());
  if (Projectile* shot = g ? g->GetComponent<Projectile>() : nullptr)
    shot->SetStats(towerType, tg, projectileSpeed, damage, healthDamage, armorDamage, shieldDamage, slowPercent,
                   bleedPercent, burnPercent, poisonPercent, critChance, stunChance);
}

}  // namespace tw
