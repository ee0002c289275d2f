// Pathfinder: moves an enemy along the path graph every fixed step, keeps an estimate
// of its remaining path, announces the near end, hands it over at the base, and
// predicts where it will be after walking a given distance.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class Waypoint;
class Enemy;

class Pathfinder final : public Component {
  TW_COMPONENT(Pathfinder)

 public:
  // A waypoint reached this close to the base (path length) sets off the near-end cries.
  static constexpr float kNearEndDistance = 24.0f;
  static constexpr int kMaxPredictionHops = 101;

  float distanceFromEnd = 2147483648.0f;
  bool atEnd = false;
  float speed = 1.0f;
  Ref<Waypoint> currentWaypoint;
  Ref<Enemy> enemyScript;

  void CheckWaypointDistance();
  bool GetNewWaypoint();
  void Move();
  glm::vec3 GetFuturePosition(float distance) const;

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace tw
