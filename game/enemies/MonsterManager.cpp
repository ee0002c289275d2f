// The run-wide enemy modifiers and the class-wide slot through which enemies read them.
#include "game/enemies/MonsterManager.h"

namespace tw {

// Hands readers the registered manager, or one shared all-zero object built on the first call that
// needs it. That fallback is never stored in `instance`, so a manager that wakes later is picked
// up by the next call.
const MonsterManager& MonsterManager::Current() {
  if (MonsterManager* m = instance.Get()) return *m;
  static const MonsterManager kNone;
  return kNone;
}

void MonsterManager::Reflect(FieldVisitor& v) {
  Field(v, "extraTowerDamage", extraTowerDamage);
  Field(v, "extraGoldDrop", extraGoldDrop);
  Field(v, "manaDropOnDeath", manaDropOnDeath);
  Field(v, "speedBonus", speedBonus);
  Field(v, "bonusDamageOnBleed", bonusDamageOnBleed);
  Field(v, "bonusDamageOnBurn", bonusDamageOnBurn);
  Field(v, "bonusDamageOnPoison", bonusDamageOnPoison);
  Field(v, "bonusDamageOnStun", bonusDamageOnStun);
  Field(v, "poisonSlowPercent", poisonSlowPercent);
  Field(v, "burnSpeedDamagePercentBonus", burnSpeedDamagePercentBonus);
  Field(v, "bleedingCritChance", bleedingCritChance);
  Field(v, "bleedPop", bleedPop);
  Field(v, "burnPop", burnPop);
  Field(v, "poisonPop", poisonPop);
  Field(v, "slowCapModifier", slowCapModifier);
  Field(v, "hasteCapModifier", hasteCapModifier);
}

void MonsterManager::Awake() { instance = this; }

void MonsterManager::OnDestroy() {
  // The slot belongs to whichever manager woke last. If B woke after A, destroying A must leave B
  // in place.
  if (instance.Get() == this) instance.Reset();
}

}  // namespace tw
