// Reading the map's cells and features.
#include "game/players/MapSurvey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/math/Numbers.h"
#include "engine/physics/BoxCollider.h"
#include "game/economy/Grave.h"
#include "game/economy/HauntedHouse.h"
#include "game/economy/ManaBank.h"
#include "game/economy/ManaSiphon.h"
#include "game/economy/Mine.h"
#include "game/economy/University.h"
#include "game/towers/Tower.h"
#include "game/economy/House.h"
#include "game/economy/IronVein.h"
#include "game/economy/ManaCrystal.h"
#include "game/economy/Shrine.h"
#include "game/map/TileGround.h"

namespace tw {

// Rebuilds the whole picture from the live scene. Everything is cleared first, so a cell or
// building that is gone does not linger, and a pointer from GrassAt or a reference into grass()
// must not be used across this call.
void MapSurvey::Refresh() {
  grass_.clear();
  features_.clear();
  path_.clear();
  grassIndex_.clear();
  featureCells_.clear();
  built_.clear();
  const int grassLayer = Layers::NameToLayer("Grass");
  const int pathLayer = Layers::NameToLayer("Path");
  for (TileGround* ground : FindObjectsOfType<TileGround>()) {
    const GameObject* tile = ground->gameObject();
    for (size_t i = 0; i < tile->ChildCount(); ++i) {
      const GameObject* g = tile->Child(i);
      // Only a tile's direct children that carry a box collider count as cells; their layer then
      // decides between path and grass, and children on other layers are dropped.
      const BoxCollider* box = g->GetComponent<BoxCollider>();
      if (!box || g->destroyed()) continue;
      const glm::vec3 p = g->transform()->position();
      const int x = RoundToInt(p.x), z = RoundToInt(p.z);
      if (g->layer() == pathLayer) {
        path_.insert(Key(x, z));
      } else if (g->layer() == grassLayer) {
        // The top is half the box height above the object's position, snapped to the nearest
        // third: a position of 0.3 with a box 0.7 high gives 0.65, times 3 is 1.95, rounds to 2,
        // so 0.667.
        const float top = RoundHalfEven(3.0f * (p.y + box->size.y / 2.0f)) / 3.0f;
        grass_.push_back({x, z, top});
        grassIndex_.insert(Key(x, z));
      }
    }
  }
  // The same order every time: by cell.
  std::sort(grass_.begin(), grass_.end(), [](const Cell& a, const Cell& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  // A feature whose spawned flag is not set is left out, so neither features() nor Occupied()
  // reports it. The cell's height here is the object's own y, not a snapped grass top.
  const auto add = [this](FeatureKind kind, const SpawnableObject* f) {
    if (!f->spawned || f->gameObject()->destroyed()) return;
    const glm::vec3 p = f->transform()->position();
    features_.push_back({kind, {RoundToInt(p.x), RoundToInt(p.z), p.y}});
    featureCells_.insert(Key(RoundToInt(p.x), RoundToInt(p.z)));
  };
  const auto built = [this](const Component* c) {
    if (c->gameObject()->destroyed()) return;
    const glm::vec3 p = c->transform()->position();
    // One name per cell: if two objects share a cell, the one read later replaces the earlier.
    built_[Key(RoundToInt(p.x), RoundToInt(p.z))] = c->gameObject()->name;
  };
  for (Tower* t : FindObjectsOfType<Tower>()) built(t);
  for (Mine* b : FindObjectsOfType<Mine>()) built(b);
  for (ManaBank* b : FindObjectsOfType<ManaBank>()) built(b);
  for (ManaSiphon* b : FindObjectsOfType<ManaSiphon>()) built(b);
  for (University* b : FindObjectsOfType<University>()) built(b);
  for (HauntedHouse* b : FindObjectsOfType<HauntedHouse>()) built(b);
  for (Grave* f : FindObjectsOfType<Grave>()) add(FeatureKind::Grave, f);
  for (IronVein* f : FindObjectsOfType<IronVein>()) add(FeatureKind::IronVein, f);
  for (ManaCrystal* f : FindObjectsOfType<ManaCrystal>()) add(FeatureKind::ManaCrystal, f);
  for (Shrine* f : FindObjectsOfType<Shrine>()) add(FeatureKind::Shrine, f);
  for (House* f : FindObjectsOfType<House>()) add(FeatureKind::House, f);
}

// Scans the square of whole offsets up to the floored range and keeps those inside the circle, the
// centre cell included. A range of 1.5 gives r = 1 and r2 = 2.25, so diagonals (1 + 1 = 2) count;
// a range of 1 leaves them out.
int MapSurvey::PathCellsWithin(const Cell& c, float range) const {
  const int r = static_cast<int>(std::floor(range));
  const float r2 = range * range;
  int n = 0;
  for (int dx = -r; dx <= r; ++dx)
    for (int dz = -r; dz <= r; ++dz)
      if (static_cast<float>(dx * dx + dz * dz) <= r2 && IsPath(c.x + dx, c.z + dz)) ++n;
  return n;
}

std::string MapSurvey::BuiltAt(int x, int z) const {
  auto it = built_.find(Key(x, z));
  return it == built_.end() ? std::string() : it->second;
}

const MapSurvey::Cell* MapSurvey::GrassAt(int x, int z) const {
  // The index answers a miss at once; only a hit pays for the walk through the list, which is
  // needed to return a pointer into it.
  if (!grassIndex_.count(Key(x, z))) return nullptr;
  for (const Cell& c : grass_)
    if (c.x == x && c.z == z) return &c;
  return nullptr;
}

}  // namespace tw
