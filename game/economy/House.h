// House: a building that acts once at the start of every wave (CheckTowers), driven by the
// wave director. Its figures and neighbours come with the income buildings.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class House final : public Component {
  TW_COMPONENT(House)

 public:
  // Waves in which it has acted.
  int timesActed = 0;

  void CheckTowers();
};

}  // namespace tw
