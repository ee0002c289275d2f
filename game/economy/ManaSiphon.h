// ManaSiphon: a building that gathers mana once a second of wave time from a mana crystal
// beside it; without one it never gathers.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "game/economy/IBuildable.h"

namespace tw {

class ManaSiphon final : public Component, public IBuildable {
  TW_COMPONENT(ManaSiphon)

 public:
  // Authored.
  int gatherRatePerSec = 0;
  LayerMask layermask;
  Ref<GameObject> UIObject;
  int goldBackOnDemolish = 0;

  bool gathering = false;
  float timer = 1;

  void Start() override;
  void Update() override;
  void DetectMana();
  void Gather();

  void SetStats() override {}
  void Demolish() override;
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
