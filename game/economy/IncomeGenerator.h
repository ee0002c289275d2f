// IncomeGenerator: pays gold at the start of every wave, driven by the wave director: a
// fixed sum plus a sum per wave number. A house carries one; the haunted house is one.
#pragma once
#include "engine/core/Component.h"
#include "game/presentation/IncomeType.h"

namespace tw {

class IncomeGenerator : public Component {
  TW_COMPONENT(IncomeGenerator)

 public:
  // Authored.
  int incomePerRound = 0;
  float incomeTimesLevel = 0;
  IncomeType myIncomeType = IncomeType::House;

  // Gold paid so far.
  int netGold = 0;

  // Joins the wave director's generators.
  void Start() override;
  virtual void GenerateIncome();
  void RemoveIncomeGeneration();

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
