// Canvas: the scale of the interface on this screen and the frame of its root.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRect.h"

namespace tw {
namespace {
// Holds plain pointers it doesn't own, in the order the canvases were enabled, so a canvas must
// leave the list before its memory goes.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
uint64_t gSequence = 0;

// Pushes a rect of the given size inside [0, limit]; one larger than the screen keeps
// its start (left, or top) on screen.
float ShiftInside(float min, float size, float limit, bool keepEnd) {
  // With size 900, limit 800 and min -50, keepEnd returns -50, which puts the far edge at 800;
  // without it the result is 50, which puts the near edge at 0.
  if (size >= limit) return keepEnd ? limit - (min + size) : -min;
  if (min < 0.0f) return -min;
  if (min + size > limit) return limit - (min + size);
  return 0.0f;
}
}  // namespace

// Erasing an absent pointer does nothing, so this is harmless after OnDisable has already removed
// it.
Canvas::~Canvas() { std::erase(Enabled(), this); }

// Replaces any number the default copy constructor took from another canvas, so copies don't tie
// in SortedCanvases.
void Canvas::Awake() { sequence_ = ++gSequence; }

void Canvas::OnEnable() {
  auto& v = Enabled();
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::Reflect(FieldVisitor& v) {
  Field(v, "renderMode", renderMode);
  Field(v, "referenceWidth", referenceWidth);
  Field(v, "referenceHeight", referenceHeight);
  Field(v, "matchWidthOrHeight", matchWidthOrHeight);
  Field(v, "scaleFactor", scaleFactor);
  Field(v, "sortingOrder", sortingOrder);
}

bool Canvas::IsRootCanvas() const {
  // The walk starts at the parent, so the canvas doesn't count itself.
  for (const GameObject* g = gameObject() ? gameObject()->Parent() : nullptr; g; g = g->Parent())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleOnScreen() const {
  const float w = static_cast<float>(Camera::screenWidth());
  const float h = static_cast<float>(Camera::screenHeight());
  float s = 1.0f;
  if (referenceWidth > 0.0f && referenceHeight > 0.0f) {
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(w / referenceWidth);
    const float lh = std::log2(h / referenceHeight);
    // Blending logarithms makes opposite changes cancel: at 2560x360 against 1280x720 with m 0.5,
    // lw is 1 and lh is -1, so s is 1, where a plain average of 2 and 0.5 would give 1.25.
    s = std::exp2(lw + (lh - lw) * m);
  }
  // A zero or broken scale setting would collapse the interface into a point.
  const float f = std::isfinite(scaleFactor) && scaleFactor > 0.01f ? scaleFactor : 0.01f;
  return s * f;
}

UiFrame Canvas::RootFrame() const {
  UiFrame f;
  const float s = ScaleOnScreen();
  const float w = static_cast<float>(Camera::screenWidth());
  const float h = static_cast<float>(Camera::screenHeight());
  if (renderMode == RenderMode::ScreenSpace) {
    f.scale = {s, s};
    // Dividing by s keeps localSize times scale equal to the screen: 1920x1080 at s 1.5 is
    // 1280x720 units.
    f.localSize = {w / s, h / s};
    f.visible = isActiveAndEnabled();
    return f;
  }

  const Camera* cam = Camera::main();
  if (!cam) return f;
  const glm::vec3 p = cam->WorldToScreenPoint(transform()->position());
  // The negated comparison also rejects a NaN depth, which p.z < 0 would let through.
  if (!(p.z >= 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y)) return f;
  const glm::vec3 ls = transform()->lossyScale();
  f.scale = glm::vec2(s * ls.x, s * ls.y);
  const UIRect* r = GetComponent<UIRect>();
  glm::vec2 pivot{0.5f, 0.5f}, size{0, 0}, offset{0, 0};
  if (r) {
    pivot = r->pivot;
    size = r->sizeDelta;
    offset = r->anchoredPosition;
  }
  f.origin = glm::vec2(p.x, p.y) + f.scale * offset;
  // Puts the pivot at the origin: pivot 0.5 and size 200 span -100 to 100.
  f.localMin = -pivot * size;
  f.localSize = size;
  // Measured once the origin is set, since the shifts below correct this placement.
  const ScreenRect rect = f.rect();
  f.origin.x += ShiftInside(rect.min.x, rect.size.x, w, false);
  f.origin.y += ShiftInside(rect.min.y, rect.size.y, h, true);
  f.visible = isActiveAndEnabled();
  return f;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled())
    if (c->isActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  // Sorting by sequence_ on equal orders keeps the result fixed when a canvas is disabled and
  // enabled again, which moves it to the end of Enabled().
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence_ < b->sequence_;
  });
  return out;
}

}  // namespace tw
