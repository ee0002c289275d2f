// University's wave-start action.
#include "game/economy/University.h"

namespace tw {

void University::Research() { ++timesActed; }

}  // namespace tw
