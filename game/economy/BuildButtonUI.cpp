// The build-menu entry's refreshes, as far as the tower registry needs them.
#include "game/economy/BuildButtonUI.h"

#include "game/towers/TowerFlyweight.h"

namespace tw {

void BuildButtonUI::Reflect(FieldVisitor& v) {
  Field(v, "tower", tower);
  Field(v, "towerFlyweight", towerFlyweight);
  Field(v, "myTowerType", myTowerType);
}

void BuildButtonUI::UpdatePriceText() { ++priceTextUpdates; }

void BuildButtonUI::UpdateModifiersText() { ++modifiersTextUpdates; }

}  // namespace tw
