// Enemy: the walking enemy. Three defence layers (shield, armor, health) worn down in
// that order by the one damage operation, its status effects (slow, haste, freeze,
// fortify, bleed, burn, poison, regeneration), its death payout and its arrival.
#pragma once
#include <bitset>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/enemies/BattleCryTrigger.h"
#include "game/enemies/IDamageable.h"
#include "game/towers/TowerType.h"

namespace tw {

class Model;
class Pathfinder;
class Waypoint;
class HealthBar;
class BattleCry;
class Lookout;

class Enemy final : public Component, public IDamageable {
  TW_COMPONENT(Enemy)

 public:
  // Base of the hits the enemy deals itself for damage over time and pops: a negative
  // base gets no critical hit and is floored to 1.
  static constexpr int kDotHitBase = -999;
  // Every hit on a fortified enemy loses this much base before the floor of 1.
  static constexpr int kFortifyReduction = 5;
  static constexpr float kFortifyCap = 12.0f;
  // Slow and haste caps before the run's modifiers.
  static constexpr float kStatusCap = 0.6f;
  // Slow and haste fade by this fraction of speed per second.
  static constexpr float kStatusFadePerSecond = 0.05f;
  static constexpr float kFreezeSeconds = 1.0f;
  // Spacing between pulses of different damage-over-time effects.
  static constexpr float kDotSpacing = 0.1f;

  // Authored.
  Ref<Model> renderer;
  Ref<Pathfinder> pathfinder;
  Ref<HealthBar> healthBar;
  Ref<GameObject> deathObjectSpawn;
  std::vector<Ref<BattleCry>> battleCries;
  Ref<GameObject> treasureObject;
  glm::vec2 spawnRange{0, 0};
  int level = 1;
  int damageToTower = 1;
  int bonusGoldDrop = 0;
  bool dropsGold = true;
  int hpScaleDegree = 1;
  int baseHealth = 0;
  int baseArmor = 0;
  int baseShield = 0;
  float baseSpeed = 0;
  int healthRegen = 0;
  int armorRegen = 0;
  int shieldRegen = 0;

  // Run-time state.
  float timeSinceRegen = 0;
  float currentSpeed = 0;
  float currentSlowPercentage = 0;
  float hastePercentage = 0;
  float freezeTime = 0;
  float fortifiedTime = 0;
  bool fortified = false;
  int bleed = 0;
  int burn = 0;
  int poison = 0;
  bool bleeding = false;
  bool burning = false;
  bool poisoned = false;
  float timeSinceBleed = 0;
  float timeSinceBurn = 0;
  float timeSincePoison = 0;
  float dotTick = 0;
  // Every tower kind that has hit this enemy, indexed by TowerType.
  std::bitset<kTowerTypeCount> typesOfTowers;
  // Set and cleared by the lookout that marks this enemy.
  Ref<Lookout> mark;
  bool dead = false;
  int health = 0;
  int armor = 0;
  int shield = 0;

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  // An enemy destroyed some other way (a cleared scene, a test) must not stay counted
  // among the living, or its wave would never end.
  void OnDestroy() override;

  // Called by the wave director (and battle cries) right after placing the enemy.
  void SetStats();
  void SetFirstSpawnPoint(Waypoint* point);

  void TakeDamage(TowerType whoHitMe, int baseDmg, int healthDmg, int armorDmg, int shieldDmg, float slowPercentage,
                  float bleedPercentage, float burnPercentage, float poisonPercentage, float critChance,
                  float stunChance) override;

  // Remaining share of all three layers together, for tower targeting.
  float CurrentHealth() const;
  glm::vec3 GetFuturePosition(float t) const;
  // The marking lookout's damage, health, armor and shield damage; zeros without a mark.
  glm::vec4 MarkCheck() const;
  int BleedCheck();
  int BurnCheck();
  int PoisonCheck();
  int FreezeDmgCheck() const;
  int FortifiedCheck() const;

  void AtEnd();
  void Die();
  void CheckBattleCries(BattleCryTrigger cryType);

  // Status effects.
  void AddSlow(float newPercentage);
  void AddHaste(float amount);
  void Freeze();
  void Fortify(float time);
  void HealHealth(int amount);
  void HealArmor(int amount);
  void HealShield(int amount);

  // The four parts of the per-frame update, in the order Update runs them.
  void FortifyUpdate(float dt);
  void SpeedUpdate(float dt);
  void DotUpdate(float dt);
  void RegenUpdate(float dt);

 private:
  void ShowText(const std::string& text, const char* color, float scale, float hold) const;
  void WriteSpeed(float speed);
  void RefreshHealthBar();
  void LeaveWave();
  // Reached the base: out of play from then on, even before its object is gone.
  bool arrived_ = false;
};

}  // namespace tw
