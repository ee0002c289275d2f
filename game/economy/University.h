// University: a building that acts once at the start of every wave (Research), driven by the
// wave director. Its figures and neighbours come with the income buildings.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class University final : public Component {
  TW_COMPONENT(University)

 public:
  // Waves in which it has acted.
  int timesActed = 0;

  void Research();
};

}  // namespace tw
