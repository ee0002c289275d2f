// Image: authored fields, the size kept in the UIRect, and the clamped fill.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"

namespace tw {

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  Field(v, "sprite", sprite);
  Field(v, "fillAmount", fillAmount);
  Field(v, "fillMethod", fillMethod);
  Field(v, "fillOrigin", fillOrigin);
  Field(v, "fillClockwise", fillClockwise);
}

glm::vec2 Image::size() const {
  const UIRect* r = rect();
  return r ? r->sizeDelta : glm::vec2(0.0f);
}

void Image::SetSize(glm::vec2 s) {
  if (!gameObject()) return;
  UIRect* r = rect();
  if (!r) r = gameObject()->AddComponent<UIRect>();
  r->sizeDelta = s;
}

float Image::fill() const { return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f); }

}  // namespace tw
