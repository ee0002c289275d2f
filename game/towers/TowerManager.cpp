// Kind lookup, the tower count and price operations, and the bonus add and read
// families of the type-wide registry. Its log lines are read by players' bug reports
// and by tests, so they stay word for word.
#include "game/towers/TowerManager.h"

#include "engine/core/Log.h"

namespace tw {

// Stands between the game and the per-kind records. Lookup turns a kind into its record; tower
// joins, removals and sell prices go straight to that record. The bonus families pass through two
// templates: AddBonus chooses between one kind and the global record, and ReadBonus sums the two.
// Towers pull their figures from here in SetStats, while a change is pushed to them at once
// through the record's UpdateTowerStats. The records are references filled from content, so an
// unset one is handled as a kind without a record.
void TowerManager::Reflect(FieldVisitor& v) {
  Field(v, "global", global);
  Field(v, "crossbow", crossbow);
  Field(v, "morter", morter);
  Field(v, "teslaCoil", teslaCoil);
  Field(v, "flameThrower", flameThrower);
  Field(v, "poisonSprayer", poisonSprayer);
  Field(v, "frostKeep", frostKeep);
  Field(v, "radar", radar);
  Field(v, "obelisk", obelisk);
  Field(v, "particleCannon", particleCannon);
  Field(v, "shredder", shredder);
  Field(v, "encampment", encampment);
  Field(v, "lookout", lookout);
  Field(v, "siphon", siphon);
  Field(v, "obeliskTimeOnTargetMultiplier", obeliskTimeOnTargetMultiplier);
}

// The latest manager to wake becomes the shared instance.
void TowerManager::Awake() { instance = this; }

void TowerManager::OnDestroy() {
  // Clears the reference only while it still points here, so destroying an older manager after a
  // newer one has woken leaves the newer one in place.
  if (instance == this) instance = nullptr;
}

// Siphon, DOT and Global share the default case with out-of-range values. Callers must test for
// null, which also comes back for a real kind whose reference is empty. A new kind needs a case
// here and an entry in UpdateAllTowers.
TowerFlyweight* TowerManager::Lookup(TowerType type) const {
  switch (type) {
    case TowerType::Crossbow:
      return crossbow.Get();
    case TowerType::Morter:
      return morter.Get();
    case TowerType::TeslaCoil:
      return teslaCoil.Get();
    case TowerType::Frost:
      return frostKeep.Get();
    case TowerType::Obelisk:
      return obelisk.Get();
    case TowerType::FlameThrower:
      return flameThrower.Get();
    case TowerType::PoisonSprayer:
      return poisonSprayer.Get();
    case TowerType::Radar:
      return radar.Get();
    case TowerType::ParticleCannon:
      return particleCannon.Get();
    case TowerType::Shredder:
      return shredder.Get();
    case TowerType::Encampment:
      return encampment.Get();
    case TowerType::Lookout:
      return lookout.Get();
    default:
      return nullptr;
  }
}

void TowerManager::AddNewTower(Tower* t, TowerType type) {
  // Siphon has no record and is kept out of the used kinds. For other kinds the note is made
  // before the lookup, so it does not depend on a record being found.
  if (type != TowerType::Siphon) towersUsed.Add(type);
  TowerFlyweight* record = Lookup(type);
  if (!record) {
    Log::Error("Failed to add tower to flyweight");
    return;
  }
  record->AddNewTower(t);
}

void TowerManager::RemoveTower(Tower* t, TowerType type) {
  TowerFlyweight* record = Lookup(type);
  if (!record) {
    Log::Error("Failed to add tower to flyweight");
    return;
  }
  record->RemoveTower(t);
}

// The price is read as the record last computed it, so it matches what RemoveTower would refund
// for a standing tower. Callers must check for -1 before using it as money.
int TowerManager::GetSellPrice(TowerType type) const {
  TowerFlyweight* record = Lookup(type);
  if (!record) {
    Log::Error("Failed to add tower to flyweight");
    return -1;
  }
  return record->sellPrice;
}

void TowerManager::UpdateAllTowers() {
  // Lists the same twelve records that Lookup can return. The global record is left out because it
  // holds no towers of its own.
  for (TowerFlyweight* f :
       {crossbow.Get(), morter.Get(), teslaCoil.Get(), flameThrower.Get(), poisonSprayer.Get(), frostKeep.Get(),
        radar.Get(), obelisk.Get(), particleCannon.Get(), shredder.Get(), encampment.Get(), lookout.Get()})
    if (f) f->UpdateTowerStats();
}

// Applies one add operation to the record that the type selects. The callable receives the record
// by reference and calls one of its own add methods, which both stores the bonus and refreshes
// that record's towers.
template <class Add>
void TowerManager::AddBonus(TowerType type, Add add) {
  if (type == TowerType::Global) {
    if (global) add(*global);
    // The global record's own refresh reaches no towers, so the twelve kinds are refreshed here,
    // after the sum has changed.
    UpdateAllTowers();
    return;
  }
  if (TowerFlyweight* record = Lookup(type)) {
    // No further refresh is needed: the record's add method has already updated its towers and
    // build button.
    add(*record);
    return;
  }
  Log::Info("Failed to set global bonus");
}

// The member pointer picks the field and also fixes T, so whole-number damage bonuses are summed
// as int and the rest as float.
template <class T>
T TowerManager::ReadBonus(TowerType type, T TowerFlyweight::*field) const {
  // Global has no entry in Lookup, so asking for it gives 0 and a log line, not the global bonus
  // on its own.
  TowerFlyweight* record = Lookup(type);
  if (!record) {
    Log::Info("Failed to get global bonus");
    return T{};
  }
  // With a global range bonus of 2 and a kind's bonus of 3, the result is 5. An empty global
  // reference counts as 0, leaving 3.
  return (global ? (*global).*field : T{}) + (*record).*field;
}

void TowerManager::AddBonusRange(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusRange(bonus); });
}
void TowerManager::AddBonusBaseDamage(TowerType type, int bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusBaseDamage(bonus); });
}
void TowerManager::AddBonusHealthDamage(TowerType type, int bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusHealthDamage(bonus); });
}
void TowerManager::AddBonusArmorDamage(TowerType type, int bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusArmorDamage(bonus); });
}
void TowerManager::AddBonusShieldDamage(TowerType type, int bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusShieldDamage(bonus); });
}
void TowerManager::AddBonusSlow(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusSlow(bonus); });
}
void TowerManager::AddBonusBleed(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusBleed(bonus); });
}
void TowerManager::AddBonusBurn(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusBurn(bonus); });
}
void TowerManager::AddBonusPoison(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusPoison(bonus); });
}
void TowerManager::AddBonusBlast(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddBonusBlast(bonus); });
}
void TowerManager::AddCritChance(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddCritChance(bonus); });
}
void TowerManager::AddCritChanceLevelMultiplier(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddCritChanceLevelMultiplier(bonus); });
}
void TowerManager::AddStunChance(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddStunChance(bonus); });
}
void TowerManager::AddManaConsumption(TowerType type, float bonus) {
  AddBonus(type, [bonus](TowerFlyweight& f) { f.AddManaAddition(bonus); });
}

float TowerManager::GetBonusRange(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusRange); }
int TowerManager::GetBonusBaseDamage(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusBaseDamage); }
int TowerManager::GetBonusHealthDamage(TowerType type) const {
  return ReadBonus(type, &TowerFlyweight::bonusHealthDamage);
}
int TowerManager::GetBonusArmorDamage(TowerType type) const {
  return ReadBonus(type, &TowerFlyweight::bonusArmorDamage);
}
int TowerManager::GetBonusShieldDamage(TowerType type) const {
  return ReadBonus(type, &TowerFlyweight::bonusShieldDamage);
}
float TowerManager::GetBonusSlow(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusSlow); }
float TowerManager::GetBonusBleed(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusBleed); }
float TowerManager::GetBonusBurn(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusBurn); }
float TowerManager::GetBonusPoison(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusPoison); }
float TowerManager::GetBonusBlast(TowerType type) const { return ReadBonus(type, &TowerFlyweight::bonusBlast); }
float TowerManager::GetCritChance(TowerType type) const { return ReadBonus(type, &TowerFlyweight::critChance); }
float TowerManager::GetCritChanceLevelMultiplier(TowerType type) const {
  return ReadBonus(type, &TowerFlyweight::critChanceLevelMultiplier);
}
float TowerManager::GetStunChance(TowerType type) const { return ReadBonus(type, &TowerFlyweight::stunChance); }
float TowerManager::GetManaConsumptionBonus(TowerType type) const {
  return ReadBonus(type, &TowerFlyweight::manaConsumptionAddition);
}

}  // namespace tw
