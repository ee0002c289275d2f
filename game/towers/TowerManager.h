// TowerManager: the registry from tower kind to its shared record (TowerFlyweight),
// plus the `global` record. Every bonus read is the kind's value plus the global one;
// every bonus change refreshes the standing towers it reaches at once.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/InsertionSet.h"
#include "game/towers/TowerFlyweight.h"
#include "game/towers/TowerType.h"

namespace tw {

class Tower;

class TowerManager final : public Component {
  TW_COMPONENT(TowerManager)

 public:
  static inline Ref<TowerManager> instance;

  Ref<TowerFlyweight> global;
  Ref<TowerFlyweight> crossbow, morter, teslaCoil, flameThrower, poisonSprayer, frostKeep, radar, obelisk,
      particleCannon, shredder, encampment, lookout, siphon;
  // The kinds built at least once this run.
  InsertionSet<TowerType> towersUsed;
  float obeliskTimeOnTargetMultiplier = 0;

  // The record of a real kind; null for Siphon, DOT, Global and values out of range.
  TowerFlyweight* Lookup(TowerType type) const;

  void AddNewTower(Tower* t, TowerType type);
  void RemoveTower(Tower* t, TowerType type);
  // -1 for a type with no record.
  int GetSellPrice(TowerType type) const;
  void UpdateAllTowers();

  // The add family: Global adds to the shared record and refreshes every kind.
  void AddBonusRange(TowerType type, float bonus);
  void AddBonusBaseDamage(TowerType type, int bonus);
  void AddBonusHealthDamage(TowerType type, int bonus);
  void AddBonusArmorDamage(TowerType type, int bonus);
  void AddBonusShieldDamage(TowerType type, int bonus);
  void AddBonusSlow(TowerType type, float bonus);
  void AddBonusBleed(TowerType type, float bonus);
  void AddBonusBurn(TowerType type, float bonus);
  void AddBonusPoison(TowerType type, float bonus);
  void AddBonusBlast(TowerType type, float bonus);
  void AddCritChance(TowerType type, float bonus);
  void AddCritChanceLevelMultiplier(TowerType type, float bonus);
  void AddStunChance(TowerType type, float bonus);
  void AddManaConsumption(TowerType type, float bonus);

  // The read family: global + the kind's record; 0 for a type with no record.
  float GetBonusRange(TowerType type) const;
  int GetBonusBaseDamage(TowerType type) const;
  int GetBonusHealthDamage(TowerType type) const;
  int GetBonusArmorDamage(TowerType type) const;
  int GetBonusShieldDamage(TowerType type) const;
  float GetBonusSlow(TowerType type) const;
  float GetBonusBleed(TowerType type) const;
  float GetBonusBurn(TowerType type) const;
  float GetBonusPoison(TowerType type) const;
  float GetBonusBlast(TowerType type) const;
  float GetCritChance(TowerType type) const;
  float GetCritChanceLevelMultiplier(TowerType type) const;
  float GetStunChance(TowerType type) const;
  float GetManaConsumptionBonus(TowerType type) const;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  template <class Add>
  void AddBonus(TowerType type, Add add);
  template <class T>
  T ReadBonus(TowerType type, T TowerFlyweight::*field) const;
};

}  // namespace tw
