// BiPlane: the radar's plane. It flies all the time: homes in on its target (or on a
// point above the map centre), dives and fires bursts while close and nearly facing
// it, overshoots, turns back once far enough away, and reloads on every close pass.
// The flight runs in Update with scaled time.
#pragma once
#include "engine/core/Component.h"
#include "game/towers/TowerType.h"

namespace tw {

class BiPlane final : public Component {
  TW_COMPONENT(BiPlane)

 public:
  // Within this many degrees of the aim point the plane shoots.
  static constexpr float kFiringCone = 22.5f;
  static constexpr float kCruiseAltitude = 5.0f;
  static constexpr float kAttackAltitude = 1.0f;

  // Authored.
  TowerType towerType = TowerType::Radar;
  float speed = 6;
  float turnTime = 3;
  float minDistance = 3;
  float maxDistance = 12;
  float attackDistance = 6;
  int maxAmmo = 20;
  Ref<GameObject> projectile;
  float projectileSpeed = 20;
  Ref<Transform> muzzle;
  Ref<Transform> artTransform;

  // Run-time state.
  Ref<GameObject> target;
  bool flyingTowards = true;
  float desiredAltitude = 5;
  float desiredTilt = 0;
  int ammo = 0;
  float timeOfLastShot = 0;
  // The plane's heading (yaw) in degrees, kept apart from its pitch.
  float heading = 0;

  // Copied from the radar.
  int damage = 0, healthDamage = 0, armorDamage = 0, shieldDamage = 0;
  float rps = 1;
  float slowPercent = 0, bleedPercent = 0, burnPercent = 0, poisonPercent = 0, critChance = 0, stunChance = 0;

  // The target while it is in play.
  GameObject* Target() const;

  void Start() override;
  void Update() override;
  void FlightPath();
  void Fire();
  void LaunchProjectile();

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
