// Mine's wave-start action.
#include "game/economy/Mine.h"

namespace tw {

void Mine::Repair() { ++timesActed; }

}  // namespace tw
