// The dropper's path cells, drop rate, mana drain and drops.
#include "game/towers/Dropper.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/towers/Projectile.h"

namespace tw {

namespace {

// Turns the path cells around the tower into a drop rate and into places to drop. SetDropPoints
// scans the square and stores offsets, UpdateDropRate turns their number into the shot gap, and
// Update fires once that gap has passed, if mana, target rule and wave allow it. Fire then pays,
// picks one stored offset and launches there.
bool WaveRunning() {
  const SpawnManager* s = SpawnManager::instance.Get();
  return s && s->combat;
}

}  // namespace

void Dropper::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "manaPerSecond", manaPerSecond);
  Field(v, "dropHeight", dropHeight);
  Field(v, "dropSetMask", dropSetMask);
  Field(v, "requireTargetToDrop", requireTargetToDrop);
}

void Dropper::Start() {
  Tower::Start();
  SetDropPoints();
}

void Dropper::SetDropPoints() {
  std::vector<glm::vec2> points;
  const glm::vec3 p = transform()->position();
  const int pathLayer = Layers::NameToLayer("Path");
  const int reach = TruncToInt(range);
  // reach is cut to a whole number: a range of 2.5 scans offsets -2 to 2, 25 cells.
  for (int i = -reach; static_cast<float>(i) <= range; ++i) {
    for (int j = -reach; static_cast<float>(j) <= range; ++j) {
      RaycastHit hit;
      const glm::vec3 origin(p.x + static_cast<float>(i), dropHeight, p.z + static_cast<float>(j));
      if (!Physics::Raycast(origin, {0, -1, 0}, hit, 1.5f * dropHeight, dropSetMask.value,
                            QueryTriggerInteraction::Ignore))
        continue;
      // Only the nearest hit counts, so another collider in the mask lying over the path rules the
      // cell out.
      if (hit.collider && hit.collider->gameObject() && hit.collider->gameObject()->layer() == pathLayer)
        points.emplace_back(static_cast<float>(i), static_cast<float>(j));
    }
  }
  dropPoints = std::move(points);
  UpdateDropRate();
}

void Dropper::UpdateDropRate() {
  const float n = static_cast<float>(dropPoints.size());
  // rps is the gap in seconds. With rpm 60, no cells give 1 second and 10 cells 0.5, displayed as
  // 120.
  rps = 60.0f / rpm * (10.0f / (n + 10.0f));
  dropperRPMdisplay = rpm * (n + 10.0f) / 10.0f;
}

void Dropper::SetStats() {
  Tower::SetStats();
  // Must follow the base call, so that the cell-based gap is what stays in rps.
  UpdateDropRate();
}

bool Dropper::TargetingCheck() const { return !requireTargetToDrop || Target() != nullptr; }

void Dropper::Update() {
  const SpawnManager* s = SpawnManager::instance.Get();
  const int waveLevel = s ? s->level : 0;
  if (waveLevel != currentLevel) {
    SetDropPoints();
    currentLevel = waveLevel;
  }
  AimAndLearn();
  if (manaPerSecond > 0 && Time::time >= timeOfNextManaCheck && WaveRunning()) {
    timeOfNextManaCheck = static_cast<float>(Time::time) + 1.0f;
    ResourceManager* r = ResourceManager::instance.Get();
    // The answer holds until the next check, at least a second later, so a shortage stops the
    // drops for that long.
    canFire = r && r->CheckMana(manaPerSecond);
    if (canFire) r->SpendMana(manaPerSecond);
  }
  timeSinceLastShot += Time::deltaTime;
  if (canFire && TargetingCheck() && timeSinceLastShot > rps && WaveRunning()) {
    Fire();
    // Restarts even when Fire could not pay, so a failed drop waits a full gap again.
    timeSinceLastShot = 0;
  }
}

bool Dropper::PickDropPoint(glm::vec2& point) const {
  if (dropPoints.empty()) return false;
  point = dropPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(dropPoints.size())))];
  return true;
}

void Dropper::Fire() {
  // Paid before the points are looked at: a dropper with none still pays.
  if (consumesMana && !PayMana(manaConsumptionRate)) return;
  glm::vec2 d;
  if (!PickDropPoint(d)) return;
  const glm::vec3 p = transform()->position();
  LaunchShot({p.x + d.x, p.y + dropHeight, p.z + d.y}, glm::quat(1, 0, 0, 0), nullptr, projectileSpeed);
}

}  // namespace tw
