// Selectable: what the pointer can operate (Button, Slider, Toggle). The UiSystem
// sets its hover and press state each frame; the drawing tints its graphics by state.
// An element counts as under the pointer when its own rect, or the rect of one of
// its children, catches the press.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace tw {

class Selectable : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  // Multiplied into the element's graphics by state.
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  State state() const;
  Color tint() const;

  void Reflect(FieldVisitor& v) override;
  void OnDisable() override;

 protected:
  friend class UiSystem;
  // The pointer went down on this element (point in screen pixels).
  virtual void PointerDown(glm::vec2) {}
  // The pointer is held after going down here, wherever it is now.
  virtual void PointerDrag(glm::vec2) {}
  // Down and up both over this element.
  virtual void PointerClick() {}

  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace tw
