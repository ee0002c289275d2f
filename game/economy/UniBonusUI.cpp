// The discoveries HUD line.
#include "game/economy/UniBonusUI.h"

#include "engine/ui/Label.h"

namespace tw {

// Keeps running totals of the discovery bonuses and rebuilds the HUD text from them on each
// report. Callers pass increments, not totals.
void UniBonusUI::Reflect(FieldVisitor& v) {
  Field(v, "uniUI", uniUI);
  Field(v, "uniUIText", uniUIText);
}

void UniBonusUI::Awake() { instance = this; }

void UniBonusUI::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UniBonusUI::UniBonus(int health, int armor, int shield) {
  healthTotal += health;
  armorTotal += armor;
  shieldTotal += shield;
  if (uniUI) uniUI->SetActive(true);
  // Totals of 2 health, 0 armor and 1 shield give "+2HD" and, on the next line, "+1SD".
  std::string text;
  if (healthTotal > 0) text += "+" + std::to_string(healthTotal) + "HD";
  if (armorTotal > 0) text += "\n+" + std::to_string(armorTotal) + "AD";
  if (shieldTotal > 0) text += "\n+" + std::to_string(shieldTotal) + "SD";
  shownText = text;
  if (Label* l = uniUIText.Get()) l->text = text;
}

}  // namespace tw
