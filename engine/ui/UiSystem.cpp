// UiSystem: layout of every canvas, hit testing, and the routing of presses, drags and
// releases to the selectables under the pointer.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRect.h"

namespace tw {
namespace {

bool HasVisualOrControl(const GameObject* g) {
  return g->GetComponent<UIRect>() || g->GetComponent<Graphic>() || g->GetComponent<Selectable>();
}

void LayoutTree(GameObject* g, Canvas* canvas, const UiFrame& parent, std::vector<UiElement>& out) {
  for (size_t i = 0; i < g->ChildCount(); ++i) {
    GameObject* child = g->Child(i);
    // Skipping an inactive child skips its whole subtree.
    if (!child->activeInHierarchy()) continue;
    UIRect* r = child->GetComponent<UIRect>();
    const UiFrame f = r ? r->LayoutIn(parent) : parent;
    // A plain grouping object is not listed, but its children are still laid out, in the frame it
    // inherited. The push comes before the recursion, which puts a parent beneath its children.
    if (HasVisualOrControl(child)) out.push_back({child, canvas, r, f, f.rect()});
    LayoutTree(child, canvas, f, out);
  }
}

bool IsRaycastTarget(const UiElement& e) {
  // Contains counts edges as inside, so without the size test a flat rect could still catch a
  // point lying on its line.
  if (!e.frame.visible || e.screen.size.x <= 0.0f || e.screen.size.y <= 0.0f) return false;
  for (const auto& c : e.object->components()) {
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled()) return true;
    // A Selectable catches the pointer even with interactable off, so it blocks what lies beneath
    // it.
    if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->isActiveAndEnabled()) return true;
  }
  return false;
}

const UiElement* TopAt(const std::vector<UiElement>& elements, glm::vec2 p) {
  // The list runs back to front, so walking it in reverse meets the topmost element first. The
  // result points into the list and is valid only while that list stays alive and unchanged.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->screen.Contains(p) && IsRaycastTarget(*it)) return &*it;
  return nullptr;
}

// The selectable that handles a press on `e`: its own, or the nearest one above it
// within the same canvas. A non-interactable one still takes the press (and ignores it).
Selectable* HandlerOf(const UiElement* e) {
  if (!e) return nullptr;
  const GameObject* root = e->canvas->gameObject();
  for (const GameObject* g = e->object; g; g = g->Parent()) {
    for (const auto& c : g->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    // Tested after the root's own components, so a Selectable on the canvas object itself can
    // still handle the press.
    if (g == root) break;
  }
  return nullptr;
}

}  // namespace

void UiSystem::Layout(std::vector<UiElement>& out) {
  out.clear();
  for (Canvas* c : Canvas::SortedCanvases()) {
    GameObject* g = c->gameObject();
    const UiFrame root = c->RootFrame();
    // The canvas object goes in ahead of its tree, so everything in the tree lies on top of it.
    out.push_back({g, c, g->GetComponent<UIRect>(), root, root.rect()});
    LayoutTree(g, c, root, out);
  }
}

std::vector<UiElement> UiSystem::Layout() {
  std::vector<UiElement> out;
  Layout(out);
  return out;
}

GameObject* UiSystem::RaycastTop(glm::vec2 p) {
  // Lays out every canvas anew on each call, so the answer fits the tree as it is now.
  const std::vector<UiElement> elements = Layout();
  const UiElement* e = TopAt(elements, p);
  return e ? e->object : nullptr;
}

std::vector<GameObject*> UiSystem::RaycastAll(glm::vec2 p) {
  const std::vector<UiElement> elements = Layout();
  std::vector<GameObject*> out;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->screen.Contains(p) && IsRaycastTarget(*it)) out.push_back(it->object);
  return out;
}

// The list is static and would outlive this system, leaving its presses for a later one to find.
UiSystem::~UiSystem() { pressesOnInterface_.clear(); }

bool UiSystem::PressedOnInterface(int id) {
  // The frame check makes recorded presses expire by themselves if no BeginFrame has cleared them
  // since.
  return pressFrame_ == Time::frameCount &&
         std::find(pressesOnInterface_.begin(), pressesOnInterface_.end(), id) != pressesOnInterface_.end();
}

bool UiSystem::IsPointerOverInterface() {
  const InputSystem* in = InputSystem::Current();
  return in && (PressedOnInterface(-1) || RaycastTop(in->mousePosition()) != nullptr);
}

bool UiSystem::IsPointerOverInterface(int fingerId) {
  const InputSystem* in = InputSystem::Current();
  if (!in) return false;
  for (int i = 0; i < in->touchCount(); ++i) {
    const Touch t = in->GetTouch(i);
    if (t.fingerId == fingerId) return PressedOnInterface(fingerId) || RaycastTop(t.position) != nullptr;
  }
  return false;
}

UiSystem::Pointer& UiSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  // Adding a pointer may move the others in memory, so a returned reference must not be kept
  // across another call that can add one.
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

void UiSystem::Route(Pointer& p, glm::vec2 position, bool down, bool held, bool up, bool cancel, bool hovers,
                     const std::vector<UiElement>& elements) {
  p.seen = true;
  const UiElement* top = TopAt(elements, position);
  // Recorded for whatever target was hit, even a Panel with no Selectable, and before any handler
  // runs, so a handler that asks IsPointerOverInterface already gets the right answer.
  if (down && top) pressesOnInterface_.push_back(p.id);
  Selectable* under = HandlerOf(top);
  // A non-interactable handler has absorbed the pointer by now; dropping it here does not pass the
  // press on to anything beneath.
  if (under && !under->IsInteractable()) under = nullptr;
  p.hovered = hovers ? under : nullptr;
  if (under && hovers) under->hovered_ = true;

  if (down) {
    // A second press may arrive without a release in between; the earlier element must not stay
    // pressed.
    if (Selectable* old = p.pressed.Get()) old->pressed_ = false;
    p.pressed = under;
    if (under) {
      under->pressed_ = true;
      under->PointerDown(position);
    }
  } else if (held) {
    // The drag goes to the element that was pressed, not the one now under the pointer, so a
    // slider keeps following outside its rect. Being the other branch of the press, it starts on
    // the frame after it.
    if (Selectable* s = p.pressed.Get(); s && s->IsInteractable()) s->PointerDrag(position);
  }

  // A separate test, not another else: a quick tap can bring down and up in one frame and must
  // give both the press and the click.
  if (up) {
    Selectable* s = p.pressed.Get();
    // Let go before the click handler runs, so the pointer no longer holds the element during that
    // call.
    p.pressed = nullptr;
    if (s) {
      s->pressed_ = false;
      // Looked up again: a down handler of this same frame may have changed the tree.
      if (!cancel && s->IsInteractable() && s == HandlerOf(TopAt(elements, position))) s->PointerClick();
    }
  }
}

void UiSystem::BeginFrame() {
  // All hover flags are cleared before any pointer is routed. Two pointers can hover one element,
  // and clearing inside Route would wipe what an earlier pointer had just set.
  for (Pointer& p : pointers_) {
    if (Selectable* s = p.hovered.Get()) s->hovered_ = false;
    p.seen = false;
  }
  pressesOnInterface_.clear();
  // Stamped before routing, so handlers called below already match this frame in
  // PressedOnInterface.
  pressFrame_ = Time::frameCount;
  const InputSystem* in = InputSystem::Current();
  if (in) {
    std::vector<UiElement> elements;
    // One layout serves all pointers of the frame; rects moved by a handler show up in the next
    // layout.
    Layout(elements);
    Route(PointerFor(-1), in->mousePosition(), in->GetMouseButtonDown(0), in->GetMouseButton(0),
          in->GetMouseButtonUp(0), false, true, elements);
    for (int i = 0; i < in->touchCount(); ++i) {
      // This touch was already routed above as the mouse; routing it again would press its target
      // twice.
      if (in->TouchDrivesMouse(i)) continue;
      const Touch t = in->GetTouch(i);
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // A finger that ends is neither held nor hovering, so it leaves no highlight behind. A
      // cancelled one releases its element without a click.
      Route(PointerFor(t.fingerId), t.position, t.phase == TouchPhase::Began, !ended, ended,
            t.phase == TouchPhase::Canceled, !ended, elements);
    }
  }
  // Fingers that are gone leave nothing pressed behind.
  std::erase_if(pointers_, [](const Pointer& p) {
    // A pointer goes unseen when its touch is no longer reported, or, for the mouse too, when
    // there is no InputSystem. Its hover flag was cleared at the start of the frame, so only the
    // press is left to undo.
    if (p.seen) return false;
    if (Selectable* s = p.pressed.Get()) s->pressed_ = false;
    return true;
  });
}

}  // namespace tw
