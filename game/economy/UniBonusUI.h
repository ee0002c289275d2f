// UniBonusUI: the HUD line that sums the run's university discoveries ("+2HD" and so on),
// hidden until the first discovery.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tw {

class Label;

class UniBonusUI final : public Component {
  TW_COMPONENT(UniBonusUI)

 public:
  static inline Ref<UniBonusUI> instance;

  // Authored.
  Ref<GameObject> uniUI;
  Ref<Label> uniUIText;

  int healthTotal = 0, armorTotal = 0, shieldTotal = 0;
  // The text shown (kept here as well, for tools and tests).
  std::string shownText;

  void UniBonus(int health, int armor, int shield);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
