// Input: what the game asks about the keyboard, mouse and touch screen in a frame.
// It reads the current InputSystem (InputSystem.h says when a frame's state changes);
// with none, nothing is pressed and there are no touches.
//
//   Input::GetKeyDown("escape")      key names are lower-case SDL names (InputEvent.h)
//   Input::GetMouseButtonDown(0)     0 left, 1 right, 2 middle; a first finger is button 0
//   Input::mousePosition()           pixels, origin at the bottom-left corner, z = 0
//   Input::GetAxisRaw("Horizontal")  -1, 0 or 1 from the arrows and A/D ("Vertical": W/S)
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/input/Touch.h"

namespace tw {

class Input {
 public:
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec3 mousePosition();
  static glm::vec2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static float GetAxisRaw(std::string_view axis);
};

}  // namespace tw
