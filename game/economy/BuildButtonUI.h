// BuildButtonUI: one entry of the build menu. Choosing it selects its tower or building at
// the kind's current price; its labels show that price and the type-wide bonuses that
// cards and research have given the kind (the tower registry asks for both refreshes).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/towers/TowerType.h"

namespace tw {

class TowerFlyweight;
class Label;

class BuildButtonUI final : public Component {
  TW_COMPONENT(BuildButtonUI)

 public:
  // Authored.
  Ref<GameObject> tower;
  Ref<TowerFlyweight> towerFlyweight;
  Ref<Label> priceTag;
  Ref<Label> modifiersText;
  TowerType myTowerType = TowerType::Crossbow;

  // How often each refresh was asked for (the entry's own first frame not counted).
  int priceTextUpdates = 0;
  int modifiersTextUpdates = 0;
  // The texts shown (kept here as well, for tools and tests).
  std::string priceString, modifiersString;

  void Start() override;
  // Bound to the entry's button: chooses this kind for the next Build.
  void Build();
  void UpdatePriceText();
  void UpdateModifiersText();
  // The bonus list for this entry's kind, as UpdateModifiersText writes it.
  std::string ModifiersText() const;

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;

 private:
  void WritePriceText();
  void WriteModifiersText();
};

}  // namespace tw
