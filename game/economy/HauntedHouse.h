// HauntedHouse: an income building that drains a mana a second during waves for the
// graves beside it, and at each wave start pays a death tax of √(efficiency × mana used ×
// graves) gold, at least 1.
//
//   | first frame  | joins the income generators, probes for graves         |
//   | every frame  | panel text while open; during waves one mana a second  |
//   | wave start   | GenerateIncome: the tax, then the drained mana resets  |
#pragma once
#include "engine/core/Layers.h"
#include "game/economy/IBuildable.h"
#include "game/economy/IncomeGenerator.h"

namespace tw {

class Collider;
class SimpleUI;

class HauntedHouse final : public IncomeGenerator, public IBuildable {
  TW_COMPONENT(HauntedHouse)

 public:
  // Authored.
  LayerMask graveLayerMask;
  Ref<GameObject> UIObject;
  int goldBackOnDemolish = 0;

  bool isGathering = false;
  int graveCount = 0;
  int manaUsed = 0;
  float timer = 0;
  Ref<SimpleUI> myUI;

  void Start() override;
  void Update() override;
  void GenerateIncome() override;
  void DetectGraves();
  void CheckGrave(Collider* hit);
  // The death tax owed now.
  int Tax() const;

  void SetStats() override {}
  void Demolish() override { RemoveIncomeGeneration(); }
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
