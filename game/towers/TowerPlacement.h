// TowerPlacement: puts a tower on the map the way the build flow does (a copy of the
// kind's template, then SetStats at once; the first frame follows as usual). For
// tests and tools; the player's build mode goes through the same call.
//
// Ground cells are the one-unit squares towers stand on, named by their world x and z
// (cellX east, cellY north); a cell's height is that of the grass under it.
#pragma once
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/towers/TowerType.h"

namespace tw {

class ContentLibrary;
class GameObject;
class Tower;

// One line of a placement list: a tower of `kind` at a cell when wave `wave` starts.
struct PlacementOrder {
  int wave = 0;
  TowerType kind = TowerType::Crossbow;
  int cellX = 0, cellY = 0;
};

class TowerPlacement {
 public:
  // The content path of a kind's tower template ("templates/towers/Crossbow.json");
  // empty for the pseudo kinds and Siphon.
  static std::string TemplatePath(TowerType type);

  // A copy of `towerTemplate` at `position` with no rotation, its figures set. Null when
  // the template holds no Tower.
  static Tower* PlaceTemplate(const GameObject* towerTemplate, const glm::vec3& position);
  static Tower* Place(const GameObject* towerTemplate, int cellX, int cellY, float height);
  // The kind's template from content; null (and a log line) when it is missing.
  static Tower* Place(ContentLibrary& content, TowerType type, int cellX, int cellY, float height);

  // The height of the grass at a cell (a ray down onto the "Grass" layer); none when the
  // cell has no grass (off the map, or a path cell).
  static std::optional<float> GroundHeight(int cellX, int cellY);

  // Reads a placement list: one "wave kind cellX cellY" per line ("3 Morter 2 -1"), kinds
  // by name; blank lines and lines starting with '#' are skipped. False, with `error` as
  // "FILE:LINE: what", on the first bad line or an unreadable file.
  static bool ReadOrders(const std::filesystem::path& file, std::vector<PlacementOrder>& out, std::string& error);
  // Places the orders of `wave` on the grass of their cells, free of charge; an order
  // whose cell has no grass is logged and skipped. Returns how many were placed.
  static int PlaceForWave(ContentLibrary& content, const std::vector<PlacementOrder>& orders, int wave);
};

}  // namespace tw
