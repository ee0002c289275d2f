// TreasureChest: dropped by some enemies where they die; clicking it opens its panel,
// which turns the chest's drops into card draws.
#pragma once
#include "engine/core/Component.h"
#include "game/economy/IBuildable.h"

namespace tw {

class TreasureChest final : public Component, public IBuildable {
  TW_COMPONENT(TreasureChest)

 public:
  // Authored.
  Ref<GameObject> uiObject;
  // Card draws the chest gives; the dropping enemy sets it.
  int numberOfDrops = 1;

  void SetStats() override {}
  void Demolish() override {}
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
