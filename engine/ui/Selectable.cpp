// Selectable: state and tint for the drawing.
#include "engine/ui/Selectable.h"

namespace tw {

Selectable::State Selectable::state() const {
  // The order of the tests decides: a disabled element ignores its pointer flags, and one still
  // held after the pointer has slid off has pressed_ without hovered_, so it shows Normal until
  // the pointer returns.
  if (!IsInteractable()) return State::Disabled;
  if (pressed_ && hovered_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::tint() const {
  switch (state()) {
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

void Selectable::Reflect(FieldVisitor& v) {
  Field(v, "interactable", interactable);
  Field(v, "normalColor", normalColor);
  Field(v, "highlightedColor", highlightedColor);
  Field(v, "pressedColor", pressedColor);
  Field(v, "disabledColor", disabledColor);
}

void Selectable::OnDisable() {
  // Resets the look only; the UiSystem's pointer keeps its own reference to a pressed element.
  hovered_ = false;
  pressed_ = false;
}

}  // namespace tw
