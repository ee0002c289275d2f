// InputEvent: one thing that happened at the keyboard, mouse or screen, as a source
// hands it to the InputSystem. Sources translate their platform's events into these.
#pragma once
#include <glm/vec2.hpp>
#include <string>

namespace tw {

enum class InputEventType {
  KeyDown,      // key
  KeyUp,        // key
  ButtonDown,   // button, position
  ButtonUp,     // button, position
  PointerMove,  // position
  Scroll,       // delta (wheel steps; +y away from the user)
  TouchBegin,   // fingerId, position
  TouchMove,    // fingerId, position
  TouchEnd,     // fingerId, position
  TouchCancel,  // fingerId
  // Focus lost: every held key and button goes up and every touch is canceled, so
  // nothing stays stuck down while the window is away.
  ReleaseAll,
};

// Key names are lower-case SDL key names: "w", "1", "space", "escape", "return",
// "left shift", "left ctrl", "tab", "f11", "up", "down", "left", "right",
// "keypad 1". A source passes SDL_GetKeyName() lower-cased. Buttons: 0 left,
// 1 right, 2 middle. Positions are pixels with the origin at the bottom-left corner of
// the window's drawable area (SDL's y runs down: y = height - sdlY).
struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  std::string key;
  int button = 0;
  int fingerId = 0;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};

  static InputEvent Key(std::string name, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = std::move(name);
    return e;
  }
  static InputEvent Button(int button, bool down, glm::vec2 position) {
    InputEvent e;
    e.type = down ? InputEventType::ButtonDown : InputEventType::ButtonUp;
    e.button = button;
    e.position = position;
    return e;
  }
  static InputEvent Pointer(glm::vec2 position) {
    InputEvent e;
    e.type = InputEventType::PointerMove;
    e.position = position;
    return e;
  }
  static InputEvent Wheel(glm::vec2 delta) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    e.delta = delta;
    return e;
  }
  static InputEvent Finger(InputEventType type, int fingerId, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.fingerId = fingerId;
    e.position = position;
    return e;
  }
  static InputEvent Release() {
    InputEvent e;
    e.type = InputEventType::ReleaseAll;
    return e;
  }
};

}  // namespace tw
