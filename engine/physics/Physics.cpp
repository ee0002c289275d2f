// The static query functions: the current world's queries, or nothing without one.
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {

// A hit without a collider gives null, so callers check the result before using it.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

// The world writes `hit` only after it has found something. On false, whether from a miss, a zero
// direction or no world, `hit` keeps its earlier contents.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The null hit pointer makes the world skip filling in a result; the search for the nearest
  // collider is the same.
  return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RaycastAll(origin, direction, maxDistance, layerMask, q, out);
  return out;
}

// A negative or non-finite radius returns false. With radius 0 this acts as a ray, so a collider
// around the origin is passed over instead of hit at distance 0.
bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, q);
}

// Colliders overlapped at the start come first: hits at 2.5, 0 and 0 with join numbers 1, 7 and 3
// return as 3, 7, 1.
std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  if (PhysicsWorld* w = PhysicsWorld::Current())
    w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, q, out);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  OverlapSphereNonAlloc(center, radius, out, layerMask, q);
  return out;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask, QueryTriggerInteraction q) {
  // The world clears `out` too, but without a world only this line keeps the last scan's colliders
  // from being counted again.
  out.clear();
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(center, radius, layerMask, q, out);
  return static_cast<int>(out.size());
}

// Negative half extents count by their absolute value, and a zero-length orientation finds
// nothing.
std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapBox(center, halfExtents, orientation, layerMask, q, out);
  return out;
}

void Physics::SyncTransforms() {
  // True compares every built collider's fields with its body; queries sync with false and visit
  // only bodies already marked stale, so they miss a radius written directly.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Sync(true);
}

}  // namespace tw
