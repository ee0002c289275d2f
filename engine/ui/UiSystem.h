// UiSystem: lays out the interface, routes the pointer and touches to buttons, sliders
// and toggles, and answers whether the pointer is over the interface.
//
// Order: canvases back to front by sortingOrder, then creation order; inside a canvas,
// its tree in pre-order (a parent under its children, later siblings on top). The
// pointer goes to the topmost raycast target under it (a Graphic with raycastTarget,
// or a Selectable's own rect) and from there to the nearest Selectable at or above it.
//
// When callbacks run (add the UiSystem to the runtime after the InputSystem):
//   BeginFrame, right after the input advances and before the frame's pending Starts:
//     press    the pointer (mouse button 0, or a finger) goes down: a slider jumps
//              to the point and may fire onValueChanged
//     drag     while held: a pressed slider follows the pointer
//     release  over the element it went down on: Button.onClick, Toggle flip
//   So objects a handler creates get their Start in this same frame, before its fixed
//   steps, exactly as if they had been created at the end of the previous frame; and
//   every Update of the frame sees the handlers' effects.
//
// The first finger is routed as the mouse (InputSystem simulates button 0 from it);
// further fingers are routed as pointers of their own.
#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiFrame.h"

namespace tw {

class Canvas;
class Selectable;
class UIRect;

// One element as laid out for drawing and hit testing.
struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // its root canvas
  UIRect* rect = nullptr;    // null for a canvas object without a UIRect
  UiFrame frame;
  ScreenRect screen;
};

class UiSystem final : public RuntimeSystem {
 public:
  UiSystem() = default;
  ~UiSystem() override;

  void BeginFrame() override;

  // Every active element of every enabled root canvas, back to front, laid out now.
  static void Layout(std::vector<UiElement>& out);
  static std::vector<UiElement> Layout();
  // The topmost object whose raycast target contains the point, or null.
  static GameObject* RaycastTop(glm::vec2 screenPoint);
  // Objects whose raycast targets contain the point, topmost first.
  static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
  // The pointer-over-interface test: the pointer (or the finger) is over an active
  // raycast target. Map clicks ask it so a press on a button does not reach the map.
  // A press that went down on the interface this frame counts for the whole frame,
  // even when its handler has since hidden or destroyed what it landed on (a quick
  // click brings its press and release in one frame).
  static bool IsPointerOverInterface();
  static bool IsPointerOverInterface(int fingerId);

 private:
  struct Pointer {
    int id = -1;  // -1 is the mouse
    Ref<Selectable> pressed;
    Ref<Selectable> hovered;
    bool seen = false;
  };
  Pointer& PointerFor(int id);
  void Route(Pointer& p, glm::vec2 position, bool down, bool held, bool up, bool cancel, bool hovers,
             const std::vector<UiElement>& elements);

  std::vector<Pointer> pointers_;
  // The pointers (-1 the mouse, else a finger id) whose press of frame pressFrame_
  // landed on a raycast target.
  static inline std::vector<int> pressesOnInterface_;
  static inline uint64_t pressFrame_ = 0;
  static bool PressedOnInterface(int id);
};

}  // namespace tw
