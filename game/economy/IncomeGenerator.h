// IncomeGenerator: a building that acts once at the start of every wave (GenerateIncome), driven by the
// wave director. Its figures and neighbours come with the income buildings.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class IncomeGenerator final : public Component {
  TW_COMPONENT(IncomeGenerator)

 public:
  // Waves in which it has acted.
  int timesActed = 0;

  void GenerateIncome();
};

}  // namespace tw
