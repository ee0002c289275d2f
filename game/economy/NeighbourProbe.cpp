// The four neighbour rays.
#include "game/economy/NeighbourProbe.h"

#include "engine/physics/Physics.h"

namespace tw {

// Derives one ray origin per side from the building's position and returns a fixed array in which
// slot i belongs to offsets[i], hit or not.
std::array<Collider*, 4> NeighbourProbe::Cast(const Component* building, LayerMask mask) {
  std::array<Collider*, 4> hits{};
  const Transform* t = building->transform();
  const glm::vec3 p = t->position();
  const glm::vec3 down = -t->up();
  const glm::vec2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    RaycastHit hit;
    // Offsets follow the world axes, whichever way the building faces: from (3, 0, 5) the first
    // ray starts at (4, 1, 5).
    const glm::vec3 origin = p + glm::vec3(offsets[i].x, 1.0f, offsets[i].y);
    if (Physics::Raycast(origin, down, hit, 1.0f, mask.value, QueryTriggerInteraction::Ignore)) hits[i] = hit.collider;
  }
  return hits;
}

}  // namespace tw
