// ResourceManager: the run's gold and mana. Start values from the permanent unlocks,
// mana regeneration during waves, the gold and mana labels, the mana bars and HUD.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class Label;
class Image;

class ResourceManager final : public Component {
  TW_COMPONENT(ResourceManager)

 public:
  static inline Ref<ResourceManager> instance;

  int gold = 0;
  int mana = 0;
  int maxMana = 0;
  float manaLoss = 1.0f;
  int manaGatherRate = 0;
  float manaTimer = 0;
  int manaGen = 0;
  float manaMaxRegenPercent = 0;
  int enemyBonusGoldDrop = 0;
  // The mana banks on the map, in order of building (their own Part fills this).
  std::vector<Ref<Component>> manaBanks;
  int manaBankBonusMana = 0;
  Ref<GameObject> manaHUDObject;
  // The HUD's labels and the mana bar: fill, trailing loss and frame (its children are
  // the two fills, so the frame's scale sizes them too).
  Ref<Label> goldText, manaText, manaHUDText;
  Ref<Image> manaBar, manaLossBar, maskBar;

  // The texts and bar widths shown (also kept here for tools and tests).
  std::string goldString, manaString, manaHUDString;
  float manaBarWidth = 0, manaLossBarWidth = 0, maskBarWidth = 0;
  float maskBarScaleX = 0;

  void AddMoney(int addedGold);
  void Spend(int goldCost);
  bool CheckMoney(int goldCost) const;
  bool CheckMana(int manaCost) const;
  void SpendMana(int manaCost);
  void AddMana(int addedMana);
  void AddManaPercentMax(float percent);
  void AddMaxMana(int amount);
  void UpdateManaGatherRate(int addedGatherRate);
  void AddPercentManaGathering(float percent);
  void UpgradeManaBankMaxMana(int addition);
  void UpdateResourceText();
  void SetManaBar();
  void UpdateManaHUD();
  // Mana per bar unit: 20 below a cap of 500, else 100.
  float BarUnit() const;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The frame of the mana bar: its scale and width.
  void ShowMask();
};

}  // namespace tw
