// ManaBank: a building that raises the mana cap while it stands and gathers mana once a
// second of wave time. Mana-bank cards raise every bank's cap, and banks built later
// start with the cards' bonus.
#pragma once
#include "engine/core/Component.h"
#include "game/economy/IBuildable.h"

namespace tw {

class ManaBank final : public Component, public IBuildable {
  TW_COMPONENT(ManaBank)

 public:
  // Authored.
  int gatherRatePerSec = 0;
  int maxManaIncrease = 0;
  Ref<GameObject> UIObject;
  int goldBackOnDemolish = 0;

  float timer = 1;

  void Start() override;
  void Update() override;
  void Gather();
  void UpgradeMaxMana(int addition);

  void SetStats() override {}
  void Demolish() override;
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
