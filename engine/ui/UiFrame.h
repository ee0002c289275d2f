// UiFrame: where one interface element sits on the screen after layout, and the space
// its children are laid out in. Rects are pixels with the origin at the bottom-left.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace tw {

struct ScreenRect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Edges count as inside, so a point on a shared edge hits the topmost element.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

struct UiFrame {
  // The element's pivot in screen pixels and its pixels per local unit.
  glm::vec2 origin{0, 0};
  glm::vec2 scale{1, 1};
  // The element's rectangle in local units, relative to its pivot.
  glm::vec2 localMin{0, 0};
  glm::vec2 localSize{0, 0};
  // False when its canvas cannot be placed (a world panel with no camera or behind it).
  bool visible = false;

  ScreenRect rect() const {
    const glm::vec2 a = origin + scale * localMin;
    const glm::vec2 b = origin + scale * (localMin + localSize);
    const glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
  }
};

}  // namespace tw
