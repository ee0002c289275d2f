// UIRect: the anchored rectangle of an interface element. Anchors are fractions of
// the parent rect; the rect's own size adds sizeDelta (interface units) to the span
// between the anchors; anchoredPosition moves its pivot from the anchors' pivot point.
// The object's localScale scales the rect and its children around the pivot. The
// transform's position and rotation play no part (except for a world-space canvas's
// object, whose world position anchors the panel).
//
//   anchorMin = anchorMax = (0.5, 0.5), sizeDelta (200, 50): 200 x 50 units, centred
//   anchorMin (0, 0), anchorMax (1, 1), sizeDelta (0, 0): fills its parent
//   anchorMin = anchorMax = pivot = (1, 1), anchoredPosition (-10, -10): top-right corner, 10 units in
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace tw {

class Canvas;

class UIRect final : public Component {
  TW_COMPONENT(UIRect)

 public:
  UIRect() = default;
  UIRect(const UIRect&) = default;
  ~UIRect() override = default;

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Where the element is now, worked out from its canvas down (always current).
  UiFrame frame() const;
  ScreenRect screenRect() const { return frame().rect(); }
  // The size in interface units (what bars and panels set).
  glm::vec2 size() const;
  // The root canvas this element belongs to, or null.
  Canvas* canvas() const;

  // This rect's frame inside its parent's frame.
  UiFrame LayoutIn(const UiFrame& parent) const;

  void Reflect(FieldVisitor& v) override;
};

// The frame an object lays its children out in: its root canvas, its UIRect, or, for
// an object with neither, its nearest ancestor's. Invisible when on no canvas.
UiFrame FrameOf(const GameObject* object);

}  // namespace tw
