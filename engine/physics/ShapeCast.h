// ShapeCast: exact ray and sphere-sweep tests against one collider's shape in world
// space. Bullet's broadphase picks the candidates; these decide hit, distance, point and
// normal, in double precision so that grid snaps read heights in thirds exactly.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace tw {

// A collider's shape placed in the world (after position, rotation and scale).
struct WorldShape {
  Collider::Shape::Kind kind = Collider::Shape::Kind::Sphere;
  glm::vec3 center{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: centre to the centre of each end
  int axis = 1;                 // capsule: local axis
  friend bool operator==(const WorldShape&, const WorldShape&) = default;
};

enum class CastResult { Miss, Hit, StartsInside };

struct ShapeCastHit {
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

// Sweeps a sphere of `radius` (0 for a ray) from `origin` along the unit `direction`
// for at most `maxDistance`. StartsInside: the start sphere (or the ray's origin)
// already overlaps the shape; `hit` is not filled then.
CastResult CastAgainst(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float radius,
                       float maxDistance, ShapeCastHit& hit);

}  // namespace tw
