// BattleCry: a one-shot trait of an enemy. On its event (spawn, near the base, armor
// or shield broken, death) it shouts, fortifies and hastens the enemies around its
// crier and may release more enemies.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "game/enemies/BattleCryTrigger.h"

namespace tw {

class Enemy;

class BattleCry final : public Component {
  TW_COMPONENT(BattleCry)

 public:
  BattleCryTrigger myTrigger = BattleCryTrigger::Death;
  std::string battleCryText = "Battle Cry!";
  float cryRadius = 0;
  LayerMask enemyLayerMask;
  float fortifyTime = 0;
  float hastePercentage = 0;
  // Enemy templates released where the crier stands.
  std::vector<Ref<GameObject>> enemiesToSpawn;
  bool triggered = false;

  void Reflect(FieldVisitor& v) override;

  // Fires the cry when the event is its own and it has not fired yet.
  void CheckBattleCry(BattleCryTrigger source);
  void Cry();

 private:
  Enemy* Crier() const;
};

}  // namespace tw
