// Enemy movement along the path graph and the lead prediction for towers.
#include "game/map/Pathfinder.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/enemies/BattleCryTrigger.h"
#include "game/enemies/Enemy.h"
#include "game/map/Waypoint.h"

namespace tw {

void Pathfinder::Reflect(FieldVisitor& v) {
  Field(v, "speed", speed);
  Field(v, "currentWaypoint", currentWaypoint);
  Field(v, "enemyScript", enemyScript);
}

void Pathfinder::Start() {
  if (!enemyScript) enemyScript = GetComponent<Enemy>();
}

void Pathfinder::FixedUpdate() {
  // Once handed over at the base the enemy is gone at the end of the frame; a further
  // fixed step of the same frame must not hurt the base a second time.
  if (atEnd || !currentWaypoint) return;
  CheckWaypointDistance();
  if (atEnd) return;
  Move();
}

void Pathfinder::CheckWaypointDistance() {
  const glm::vec3 d = currentWaypoint->transform()->position() - transform()->position();
  const float step = speed * Time::fixedDeltaTime;
  if (glm::dot(d, d) < 4.0f * step * step) {
    if (!GetNewWaypoint()) {
      atEnd = true;
      if (Enemy* e = enemyScript.Get()) e->AtEnd();
    }
  }
}

bool Pathfinder::GetNewWaypoint() {
  Waypoint* current = currentWaypoint.Get();
  Waypoint* n = current->GetNextWaypoint();
  if (n == current) return false;
  distanceFromEnd = current->distanceFromEnd;
  currentWaypoint = n;
  if (distanceFromEnd <= kNearEndDistance)
    if (Enemy* e = enemyScript.Get()) e->CheckBattleCries(BattleCryTrigger::NearEnd);
  return true;
}

void Pathfinder::Move() {
  const glm::vec3 toWaypoint = currentWaypoint->transform()->position() - transform()->position();
  const float len2 = glm::dot(toWaypoint, toWaypoint);
  // Standing exactly on the waypoint has no direction; the next check moves it on.
  const glm::vec3 dir = len2 > 0.0f ? toWaypoint / std::sqrt(len2) : glm::vec3(0.0f);
  const float step = speed * Time::fixedDeltaTime;
  transform()->SetPosition(transform()->position() + dir * step);
  distanceFromEnd -= step;
}

glm::vec3 Pathfinder::GetFuturePosition(float distance) const {
  glm::vec3 p = transform()->position();
  Waypoint* w = currentWaypoint.Get();
  int hops = 0;
  while (distance > 0 && w) {
    const glm::vec3 wp = w->transform()->position();
    const glm::vec3 toW = wp - p;
    const float len2 = glm::dot(toW, toW);
    if (len2 >= distance * distance) return p + distance * (toW / std::sqrt(len2));
    if (w->GetNextWaypoint() == w) return wp;
    distance -= std::sqrt(len2);
    p = wp;
    w = w->GetNextWaypoint();
    ++hops;
    if (hops >= kMaxPredictionHops) {
      Log::Error("GetFuturePosition looping too much");
      break;
    }
  }
  Log::Error("GetFuturePosition broken");
  return glm::vec3(0.0f);
}

}  // namespace tw
