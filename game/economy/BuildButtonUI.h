// BuildButtonUI: one entry of the build menu. This is the part the tower registry calls
// (the price and the list of type-wide modifiers); the build flow itself comes with the
// building work.
#pragma once
#include "engine/core/Component.h"
#include "game/towers/TowerType.h"

namespace tw {

class TowerFlyweight;

class BuildButtonUI final : public Component {
  TW_COMPONENT(BuildButtonUI)

 public:
  Ref<GameObject> tower;
  Ref<TowerFlyweight> towerFlyweight;
  TowerType myTowerType = TowerType::Crossbow;

  // How often each refresh was asked for, until the labels exist.
  int priceTextUpdates = 0;
  int modifiersTextUpdates = 0;

  void UpdatePriceText();
  void UpdateModifiersText();

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
