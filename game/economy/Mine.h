// Mine: a building that works an iron vein beside it: while it stands the base has one
// more point of health, and at every wave start it has a 10 % chance to repair a point.
#pragma once
#include "engine/core/Layers.h"
#include "game/economy/IBuildable.h"

#include "engine/core/Component.h"

namespace tw {

class Mine final : public Component, public IBuildable {
  TW_COMPONENT(Mine)

 public:
  // The chance per wave that a working mine repairs the base.
  static constexpr float kRepairChance = 0.1f;

  // Authored.
  LayerMask layermask;
  Ref<GameObject> UIObject;
  int goldBackOnDemolish = 0;

  bool gathering = false;

  // Joins the wave director's mines, then looks for iron.
  void Start() override;
  void DetectIron();
  // Wave start.
  void Repair();
  void SetBonus(int value);

  void SetStats() override {}
  void Demolish() override;
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
