// UniversityUI: the research panel of an active university: the price of the next funding
// step, each line's chance and discoveries, the global bonuses, and the fund and demolish
// buttons (keys 1, 2, 3 fund the three lines).
#pragma once
#include "engine/core/Component.h"

namespace tw {

class Label;
class Image;
class University;

class UniversityUI final : public Component {
  TW_COMPONENT(UniversityUI)

 public:
  Ref<University> myUniversity;

  // Authored.
  Ref<Label> healthCostText, armorCostText, shieldCostText;
  Ref<Label> healthDiscoveresText, armorDiscoveriesText, shieldDiscoveriesText;
  Ref<Label> healthBonusText, armorBonusText, shieldBonusText;
  Ref<Label> healthPercentageText, armorPercentageText, shieldPercentageText;
  Ref<Image> healthPercentageImg, armorPercentageImg, shieldPercentageImg;
  Ref<Label> demolishText;

  void Start() override;
  void Update() override;
  void SetStats(University* u);
  void FundHealthResearch();
  void FundArmorResearch();
  void FundShieldResearch();
  void Demolish();
  void CloseUI();

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;

 private:
  void WriteDemolishText();
};

}  // namespace tw
