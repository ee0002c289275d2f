// Small builders for interface tests: a canvas, and rects on it in reference units.
#pragma once
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

inline Canvas* MakeCanvas(TestWorld& world, int sortingOrder = 0, const char* name = "canvas") {
  auto* c = world.Create(name)->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

// A rect anchored at one point of its parent (anchors and pivot alike).
inline UIRect* MakeRect(TestWorld& world, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        const char* name = "rect") {
  auto* r = world.Create(name, parent->transform())->AddComponent<UIRect>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

// A rect with an Image, which catches the pointer.
inline UIRect* MakeImage(TestWorld& world, GameObject* parent, glm::vec2 center, glm::vec2 size,
                         const char* name = "image") {
  UIRect* r = MakeRect(world, parent, {0, 0}, center, size, name);
  r->pivot = {0.5f, 0.5f};
  r->gameObject()->AddComponent<Image>();
  return r;
}

}  // namespace tw::testing
