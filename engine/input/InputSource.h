// InputSource: where a frame's input comes from (SDL in the game, a script in tests).
// The InputSystem pulls from it once at the start of every frame.
#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace tw {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace tw
