// IncomeGenerator's wave-start action.
#include "game/economy/IncomeGenerator.h"

namespace tw {

void IncomeGenerator::GenerateIncome() { ++timesActed; }

}  // namespace tw
