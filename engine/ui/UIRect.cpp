// UIRect: anchored layout, worked out from the root canvas down on every call so a
// rect is never stale after its parent moved or the screen changed size.
#include "engine/ui/UIRect.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace tw {

void UIRect::Reflect(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin);
  Field(v, "anchorMax", anchorMax);
  Field(v, "pivot", pivot);
  Field(v, "anchoredPosition", anchoredPosition);
  Field(v, "sizeDelta", sizeDelta);
}

UiFrame UIRect::LayoutIn(const UiFrame& parent) const {
  // With a parent of localMin (0, 0) and localSize (800, 600), centred anchors and pivot and
  // sizeDelta (200, 50), a and b are both (400, 300), the pivot lands there, and localMin becomes
  // (-100, -25).
  const glm::vec2 a = parent.localMin + anchorMin * parent.localSize;
  const glm::vec2 b = parent.localMin + anchorMax * parent.localSize;
  const glm::vec2 size = (b - a) + sizeDelta;
  const glm::vec2 pivotInParent = a + (b - a) * pivot + anchoredPosition;
  const glm::vec3 ls = transform()->localScale();
  UiFrame f;
  f.visible = parent.visible;
  // The pivot is placed with the parent's scale alone; the object's own localScale enters only
  // f.scale, so scaling never moves the pivot.
  f.origin = parent.origin + parent.scale * pivotInParent;
  f.scale = parent.scale * glm::vec2(ls.x, ls.y);
  f.localMin = -pivot * size;
  f.localSize = size;
  return f;
}

UiFrame FrameOf(const GameObject* object) {
  if (!object) return {};
  // A root canvas ends the recursion and takes precedence over a UIRect on the same object. A
  // chain that runs out of parents ends in the default frame, whose visible is false.
  if (const Canvas* c = object->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->RootFrame();
  const UiFrame parent = FrameOf(object->Parent());
  if (const UIRect* r = object->GetComponent<UIRect>()) return r->LayoutIn(parent);
  return parent;
}

UiFrame UIRect::frame() const { return FrameOf(gameObject()); }

glm::vec2 UIRect::size() const { return frame().localSize; }

Canvas* UIRect::canvas() const {
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    if (Canvas* c = g->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c;
  return nullptr;
}

}  // namespace tw
