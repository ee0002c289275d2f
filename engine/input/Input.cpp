// Input: the static face of the current InputSystem.
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace tw {

// Looks up the current system on every call and tests it before use, so a missing one reads as
// "not pressed". The other queries repeat this with their own neutral value.
bool Input::GetKey(std::string_view name) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetKey(name);
}

bool Input::GetKeyDown(std::string_view name) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetKeyDown(name);
}

bool Input::GetKeyUp(std::string_view name) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetKeyUp(name);
}

bool Input::GetMouseButton(int button) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* s = InputSystem::Current();
  return s && s->GetMouseButtonUp(button);
}

// Without a system this gives the origin, which looks the same as a pointer in the bottom-left
// corner.
glm::vec3 Input::mousePosition() {
  const InputSystem* s = InputSystem::Current();
  return s ? glm::vec3(s->mousePosition(), 0.0f) : glm::vec3(0.0f);
}

glm::vec2 Input::mouseScrollDelta() {
  const InputSystem* s = InputSystem::Current();
  return s ? s->mouseScrollDelta() : glm::vec2(0.0f);
}

int Input::touchCount() {
  const InputSystem* s = InputSystem::Current();
  return s ? s->touchCount() : 0;
}

// The index is passed on unchanged. With no system a default Touch comes back, while touchCount()
// gives 0, so a loop bounded by that count has nothing to read.
Touch Input::GetTouch(int index) {
  const InputSystem* s = InputSystem::Current();
  return s ? s->GetTouch(index) : Touch{};
}

// Zero also stands for a missing system, the same value as an axis at rest.
float Input::GetAxisRaw(std::string_view axis) {
  const InputSystem* s = InputSystem::Current();
  return s ? s->GetAxisRaw(axis) : 0.0f;
}

}  // namespace tw
