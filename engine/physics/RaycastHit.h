// RaycastHit: what a ray or sphere cast found. Valid for the call that produced it;
// hold the collider by Ref if it must live longer.
#pragma once
#include <glm/vec3.hpp>

namespace tw {

class Collider;
class Transform;

struct RaycastHit {
  // Where the cast touched the collider's surface, and the surface normal there.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  // Along the cast's direction, from its origin.
  float distance = 0.0f;
  Collider* collider = nullptr;

  Transform* transform() const;
};

}  // namespace tw
