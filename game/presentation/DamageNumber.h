// DamageNumber: one pooled floating text above the map (damage, healing, notices). It
// grows, holds and drifts, spins away, then goes back to the pool.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tw {

class DamageNumber final : public Component {
  TW_COMPONENT(DamageNumber)

 public:
  // Authored.
  Ref<GameObject> holder;
  int baseTextSize = 1;
  float zoom = 0.25f;
  float hold = 0.5f;
  float spin = 0.5f;
  Color healthColor = Color::White();
  Color armorColor = Color::White();
  Color shieldColor = Color::White();
  Color greyColor = Color::White();
  Color greenColor = Color::White();

  // What is shown now.
  std::string shownText;
  Color shownColor = Color::White();
  float textScale = 1.0f;
  // Which way the text turns as it spins away (-1 or +1).
  float spinSign = 1.0f;

  // Colour by name: "Red", "Yellow", "Blue", "Grey" or "Green".
  void SetText(const std::string& text, const std::string& colorName, float scale);
  void SetHoldTime(float seconds);
  // Starts the pop-up again (a reused copy).
  void Restart();

  void Reflect(FieldVisitor& v) override;
  void Start() override;

 private:
  Task PopUp();
  TaskHandle popUp_;
};

}  // namespace tw
