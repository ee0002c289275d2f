// Tower: the base of every tower. Final figures from the authored values, the kind's
// type-wide bonuses, the level and the height; the spread-out target scan and the
// priority scores; the standard shot; experience, levels and the level purchases.
//
//   | placement (same call)  | SetStats at level 0                                   |
//   | first frame (Start)    | level 1, SetStats, joins its kind, house probe,       |
//   |                        | priorities reset to 默认                               |
//   | every fixed step       | scan countdown; a scan picks currentTarget            |
//   | every frame (Update)   | aim, experience, shot timer, Fire                     |
//   | bonus change (any time)| SetStats from the registry, synchronously             |
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "game/economy/IBuildable.h"
#include "game/towers/Priority.h"
#include "game/towers/TowerType.h"

namespace tw {

class Collider;
class Enemy;
class Projectile;

class Tower : public Component, public IBuildable {
  TW_COMPONENT(Tower)

 public:
  // A scan looks again after a random wait in this range, so that many towers do not
  // all scan on the same step.
  static constexpr float kMinRescan = 0.25f;
  static constexpr float kMaxRescan = 1.0f;
  static constexpr int kPrioritySlots = 3;

  // Authored.
  TowerType towerType = TowerType::Crossbow;
  bool squareUI = false;
  Ref<GameObject> towerUI;
  std::vector<Priority> priorities = std::vector<Priority>(kPrioritySlots, Priority::默认);
  Ref<Transform> turret;
  bool towerVerticalyAims = true;
  Ref<Transform> muzzle;
  Ref<GameObject> projectile;
  float projectileSpeed = 10;
  Ref<GameObject> extraProjectileFX;
  int baseDamage = 0;
  int baseHealthDamage = 0, baseArmorDamage = 0, baseShieldDamage = 0;
  float rpm = 60;
  float baseRange = 0;
  float baseSlowPercentage = 0, baseBleedPercentage = 0, baseBurnPercentage = 0, basePoisonPercentage = 0;
  LayerMask enemyLayerMask;
  LayerMask buildingLayerMask;
  bool consumesMana = false;
  float manaConsumptionRate = 0;
  int upgradeCostMultiplier = 1;
  float baseBlastRadius = 0;

  // Run-time state.
  float rps = 1;
  float finalManaConsumption = 0;
  int damageUpgrade = 0;
  int healthDamageUpgrade = 0, armorDamageUpgrade = 0, shieldDamageUpgrade = 0;
  int heightBonus = 0;
  float timeSinceLastShot = 0;
  float lastTargetUpdate = 1;
  Ref<GameObject> currentTarget;

  // Derived figures: read by everyone, written only by the tower.
  int level = 0;
  float healthXP = 0, armorXP = 0, shieldXP = 0;
  int damage = 0, healthDamage = 0, armorDamage = 0, shieldDamage = 0;
  float range = 0;
  float slowPercent = 0, bleedPercent = 0, burnPercent = 0, poisonPercent = 0;
  float critChance = 0, stunChance = 0;
  float blastRadius = 0;

  // Overridable slots.
  void Start() override;
  void SetStats() override;
  void Update() override;
  virtual void Fire();
  virtual void AimTurret();
  virtual GameObject* SelectEnemy(const std::vector<Collider*>& found);
  void Demolish() override;

  // Not overridable.
  void SpawnUI() final;
  void FixedUpdate() final;

  void TogglePriority(int index, int direction);
  void BuyHealthLevel();
  void BuyArmorLevel();
  void BuyShieldLevel();
  void GainXP();
  bool CheckPriority(Priority p) const;
  int PriorityScale(Priority p) const;

  // The target if it is still in play: a destroyed or dying enemy reads as none at once.
  GameObject* Target() const;
  Enemy* TargetEnemy() const;

  void Reflect(FieldVisitor& v) override;

 protected:
  // trunc(rate × damage) mana, checked and paid; false (nothing paid) when short.
  bool PayMana(float rate) const;
  // A copy of `projectile` with the tower's current figures.
  Projectile* LaunchShot(const glm::vec3& position, const glm::quat& rotation, GameObject* target, float speed);
  // Attaches the trail effect to a shot, when the tower has one.
  void AttachShotFX(Projectile* shot);
  // Straight to the damage operation, with the tower's current figures.
  void Strike(Collider* c, int baseDmg) const;
  void LevelUp();
  // The best-scoring enemy among the colliders. The lookout's rules use every factor
  // with exponent 1, without the division by 1000, no mark factor, and skip enemies
  // that another lookout marks.
  GameObject* PickByScore(const std::vector<Collider*>& found, bool lookoutRules) const;
  // The house rays of the first frame.
  void ProbeHouses();
  // The base per-frame aiming and experience, shared by variants that replace Update.
  void AimAndLearn();

 private:
  void BuyLevel(float& pool, int& layerUpgrade);
  void Scan();
  std::vector<Collider*> scanBuffer_;
};

// A collider's enemy object, if the collider belongs to one still in play.
Enemy* EnemyOf(Collider* c);
bool InPlay(const GameObject* g);

}  // namespace tw
