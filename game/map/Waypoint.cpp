// The path graph's node and its distance bookkeeping.
#include "game/map/Waypoint.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace tw {

void Waypoint::Reflect(FieldVisitor& v) {
  Field(v, "next", next);
  Field(v, "previous", previous);
  Field(v, "distanceFromEnd", distanceFromEnd);
}

void Waypoint::Start() { UpdateDistance(); }

Waypoint* Waypoint::GetNextWaypoint() {
  Waypoint* n = next.Get();
  return n ? n : this;
}

void Waypoint::SetNextWaypoint(Waypoint* newNext) { next = newNext; }

void Waypoint::AddPreviousWaypoint(Waypoint* w) { previous.push_back(w); }

std::vector<Ref<Waypoint>> Waypoint::GetPreviousWaypoints() const { return previous; }

void Waypoint::UpdateDistance() {
  Waypoint* n = next.Get();
  if (!n) {
    trueDistance = true;
    return;
  }
  // Runs down to the base or to the first waypoint already known; the grid bounds the chain.
  // A damaged graph that loops back would recurse for ever: refuse it instead.
  if (updating_) {
    Log::Error(name() + " is part of a path that loops");
    return;
  }
  updating_ = true;
  if (!n->trueDistance) n->UpdateDistance();
  updating_ = false;
  if (trueDistance || !n->trueDistance) return;
  distanceFromEnd = n->distanceFromEnd + glm::distance(transform()->position(), n->transform()->position());
  trueDistance = true;
}

}  // namespace tw
