// Button: authored fields; the click itself comes from the UiSystem.
#include "engine/ui/Button.h"

namespace tw {

void Button::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  Field(v, "onClick", onClick.calls);
}

}  // namespace tw
