// Waypoint: a node of the path graph, an in-tree rooted at the base. Each knows its one
// successor towards the base, its predecessors, and its path length to the base.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class Waypoint final : public Component {
  TW_COMPONENT(Waypoint)

 public:
  Ref<Waypoint> next;
  std::vector<Ref<Waypoint>> previous;
  float distanceFromEnd = 0;
  bool trueDistance = false;

  // `next`, or this waypoint itself at the base.
  Waypoint* GetNextWaypoint();
  void SetNextWaypoint(Waypoint* newNext);
  void AddPreviousWaypoint(Waypoint* w);
  // A copy of the predecessors, in the order they were added.
  std::vector<Ref<Waypoint>> GetPreviousWaypoints() const;
  // Computes the path length once, from the successors' (recursively if need be).
  void UpdateDistance();

  void Reflect(FieldVisitor& v) override;
  void Start() override;

 private:
  bool updating_ = false;
};

}  // namespace tw
