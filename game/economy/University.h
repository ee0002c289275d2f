// University: a building that researches beside a shrine. The player funds three lines of
// study (health, armor, shield) with gold; at every wave start each line rolls against its
// chance, and a discovery raises every tower's damage against that layer by one.
// Without a shrine it never researches and opens only the demolish panel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "game/economy/IBuildable.h"

namespace tw {

class University final : public Component, public IBuildable {
  TW_COMPONENT(University)

 public:
  // Authored.
  Ref<GameObject> UIObject;
  Ref<GameObject> mainUIObject;
  int goldBackOnDemolish = 0;
  LayerMask layermask;

  bool active = false;
  // Funded chance of each line, in percent, and its discoveries.
  int healthPercent = 0, armorPercent = 0, shieldPercent = 0;
  int healthGained = 0, armorGained = 0, shieldGained = 0;

  // Joins the wave director's universities, then looks for a shrine.
  void Start() override;
  void DetectShrines();
  // Wave start: one roll per line.
  void Research();
  // The price of the next funding step, whichever line it goes to.
  int FundingCost() const;
  void FundHealthStudies();
  void FundArmorStudies();
  void FundShieldStudies();

  void SetStats() override {}
  void Demolish() override;
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;

 private:
  void Fund(int& percent);
};

}  // namespace tw
