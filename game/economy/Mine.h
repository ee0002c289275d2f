// Mine: a building that acts once at the start of every wave (Repair), driven by the
// wave director. Its figures and neighbours come with the income buildings.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class Mine final : public Component {
  TW_COMPONENT(Mine)

 public:
  // Waves in which it has acted.
  int timesActed = 0;

  void Repair();
};

}  // namespace tw
