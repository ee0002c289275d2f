// PhysicsWorld: the Bullet collision world (collision detection only, no dynamics) as
// a runtime system. It holds the colliders of the live scenes, keeps them where their
// transforms are, answers the queries of Physics, and sends trigger-enter events.
//
// When things are brought up to date:
//   before each query, before a fixed step, after it, at frame start
//                       colliders whose transform moved, that joined, or whose fields
//                       were set through their setters (nothing else is looked at)
//   Physics::SyncTransforms()
//                       also fields written directly, by comparing every collider
//
// Trigger-enter rule, checked after every fixed step: when a trigger collider newly
// overlaps another collider (trigger or not, of another object), every enabled
// component of the trigger's object gets OnTriggerEnter(other). The other object is
// not told (unless it is a trigger itself, then it hears of the pair on its own). A
// contact is new when the pair did not overlap at the previous check; a collider that
// leaves and rejoins the world counts as new. Events stop for a trigger whose object
// is destroyed or deactivated by an earlier event of the same check, and skip others
// that went the same way.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace tw {

class Collider;

class PhysicsWorld final : public RuntimeSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The most recently made world that still exists.
  static PhysicsWorld* Current();

  void BeginFrame() override;
  void BeforeFixedStep() override;
  void AfterFixedStep() override;

  // Colliders call these from OnEnable and OnDisable / OnDestroy.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  size_t ColliderCount() const;

  // `full` also re-reads collider fields of objects that did not move.
  void Sync(bool full);
  // Collider setters call this: the collider's body is rebuilt at the next sync.
  void FieldsChanged(Collider* collider);

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
               uint32_t layerMask, QueryTriggerInteraction q);
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                  QueryTriggerInteraction q, std::vector<RaycastHit>& out);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                  float maxDistance, uint32_t layerMask, QueryTriggerInteraction q);
  void SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                     uint32_t layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>& out);
  void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction q,
                     std::vector<Collider*>& out);
  void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                  uint32_t layerMask, QueryTriggerInteraction q, std::vector<Collider*>& out);

  // Runs the trigger check now (AfterFixedStep does this after every fixed step).
  void DispatchTriggerEvents();

 private:
  struct Impl;
  static void Detach(Collider* collider);
  std::unique_ptr<Impl> impl_;
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace tw
