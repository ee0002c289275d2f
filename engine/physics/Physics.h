// Physics: the queries the game asks of the current physics world, all against layer
// masks (bit n = layer n, see Layers). Every query first syncs moved objects, so a
// transform changed a moment ago is already seen.
//
// Result order is part of the contract (towers break ties by it):
//   casts     by distance, equal distances in the order the colliders joined the world
//   overlaps  in the order the colliders joined the world
// A ray that starts inside a collider does not hit that collider. A sphere cast whose
// start sphere already overlaps a collider hits it at distance 0, with the cast's
// origin as point and the reverse of its direction as normal.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace tw {

class Collider;

// Whether a query sees trigger colliders. The game's queries mostly want them (enemy
// scans, shots, blasts), so Collide is the default; placement rays pass Ignore.
enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t kAllLayers = ~0u;

  // First hit along the ray; `direction` need not be unit length (a zero one hits nothing).
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::Collide);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::Collide);
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::Collide);

  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::Collide);
  static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::Collide);

  // Colliders touching or inside the sphere / box.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::Collide);
  // Fills `out` (cleared first) and returns how many; for scans that run every step.
  static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask = kAllLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::Collide);
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggerInteraction q = QueryTriggerInteraction::Collide);

  // Brings every collider up to date now, including changed collider fields (radius,
  // size, centre, trigger flag), which otherwise are seen at the next fixed step or frame.
  static void SyncTransforms();
};

}  // namespace tw
