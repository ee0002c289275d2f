// Touch: one finger on the screen as the game sees it in a frame. Positions are pixels
// from the bottom-left corner, like the pointer.
#pragma once
#include <glm/vec2.hpp>

namespace tw {

// A touch shows Began on its first frame, then Moved or Stationary each frame, then
// Ended (or Canceled) on one last frame; the frame after it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0, 0};
  // Movement since the previous frame; zero on the frame the touch began.
  glm::vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace tw
