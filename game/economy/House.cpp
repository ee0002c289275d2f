// House's wave-start action.
#include "game/economy/House.h"

namespace tw {

void House::CheckTowers() { ++timesActed; }

}  // namespace tw
