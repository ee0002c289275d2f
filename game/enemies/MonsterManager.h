// MonsterManager: the run-wide enemy modifiers that monster and damage-over-time cards
// raise. One per game scene; every enemy reads it through `instance`.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class MonsterManager final : public Component {
  TW_COMPONENT(MonsterManager)

 public:
  static inline Ref<MonsterManager> instance;
  // The live manager, or a manager of all zeros when the scene has none, so that a
  // lone enemy (a tool, a test) fights with no modifiers instead of failing.
  static const MonsterManager& Current();

  int extraTowerDamage = 0;
  int extraGoldDrop = 0;
  float manaDropOnDeath = 0;
  float speedBonus = 0;
  int bonusDamageOnBleed = 0;
  int bonusDamageOnBurn = 0;
  int bonusDamageOnPoison = 0;
  int bonusDamageOnStun = 0;
  float poisonSlowPercent = 0;
  float burnSpeedDamagePercentBonus = 0;
  float bleedingCritChance = 0;
  float bleedPop = 0;
  float burnPop = 0;
  float poisonPop = 0;
  float slowCapModifier = 0;
  float hasteCapModifier = 0;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
