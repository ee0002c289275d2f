// Graphic: the shared fields of drawn interface elements.
#include "engine/ui/Graphic.h"

#include "engine/ui/UIRect.h"

namespace tw {

UIRect* Graphic::rect() const { return GetComponent<UIRect>(); }

void Graphic::Reflect(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "raycastTarget", raycastTarget);
}

}  // namespace tw
