// The test mover: each held key adds its direction, so W and D together go diagonally.
#include "game/presentation/move_wasd.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace tw {

void move_wasd::Reflect(FieldVisitor& v) { Field(v, "cube", cube); }

void move_wasd::Update() {
  GameObject* target = cube.Get();
  if (!target) return;
  glm::vec3 direction{0.0f};
  if (Input::GetKey("w")) direction.z += 1.0f;
  if (Input::GetKey("s")) direction.z -= 1.0f;
  if (Input::GetKey("a")) direction.x -= 1.0f;
  if (Input::GetKey("d")) direction.x += 1.0f;
  if (direction == glm::vec3(0.0f)) return;
  target->transform()->Translate(direction * kSpeed * Time::deltaTime, Space::Self);
}

}  // namespace tw
