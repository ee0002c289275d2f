// Placing a tower of a kind at a ground cell, as the build flow does.
#include "game/towers/TowerPlacement.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/towers/Tower.h"

namespace tw {

namespace {

// High above any ground the map has.
constexpr float kProbeHeight = 50.0f;

}  // namespace

// Builds the path from the kind's entry in the enum name table, so a template file must be named
// exactly like its kind. An empty result means the kind cannot be placed; ReadOrders relies on
// this to reject such kinds.
std::string TowerPlacement::TemplatePath(TowerType type) {
  switch (type) {
    case TowerType::Siphon:
    case TowerType::DOT:
    case TowerType::Global:
      return "";
    default:
      break;
  }
  const auto names = EnumNames<TowerType>::Get();
  const auto i = static_cast<size_t>(type);
  if (i >= names.size()) return "";
  return std::string("templates/towers/") + names[i] + ".json";
}

Tower* TowerPlacement::PlaceTemplate(const GameObject* towerTemplate, const glm::vec3& position) {
  // Checked on the template before copying, so an unsuitable one leaves no stray object in the
  // scene.
  if (!towerTemplate || !towerTemplate->GetComponent<Tower>()) return nullptr;
  GameObject* g = Instantiate(towerTemplate, position, glm::quat(1, 0, 0, 0));
  Tower* tower = g ? g->GetComponent<Tower>() : nullptr;
  // Before the first frame, at level 0: the same moment the build flow calls it.
  if (tower) tower->SetStats();
  return tower;
}

Tower* TowerPlacement::Place(const GameObject* towerTemplate, int cellX, int cellY, float height) {
  // The grid lies flat: cellX becomes x, cellY becomes z, and the height goes into y. One cell is
  // one world unit.
  return PlaceTemplate(towerTemplate, {static_cast<float>(cellX), height, static_cast<float>(cellY)});
}

Tower* TowerPlacement::Place(ContentLibrary& content, TowerType type, int cellX, int cellY, float height) {
  const std::string path = TemplatePath(type);
  // An empty path is never passed to the content library; it ends in the same error as a missing
  // template.
  GameObject* t = path.empty() ? nullptr : content.GetTemplate(path);
  if (!t) {
    Log::Error("No tower template for " + std::string(EnumNames<TowerType>::Get()[static_cast<size_t>(type)]));
    return nullptr;
  }
  return Place(t, cellX, cellY, height);
}

// Gives the height of the grass at a cell, or nothing when the cell cannot be built on.
std::optional<float> TowerPlacement::GroundHeight(int cellX, int cellY) {
  const int grass = Layers::NameToLayer("Grass");
  const int path = Layers::NameToLayer("Path");
  // A negative layer index cannot be used as a shift count, so a missing Grass layer ends the
  // search here, while a missing Path layer just drops out of the mask.
  if (grass < 0) return std::nullopt;
  uint32_t mask = 1u << grass;
  // Path is included so that the ray can stop on it. With grass alone in the mask, a path lying
  // over grass would be passed through and the cell would look buildable.
  if (path >= 0) mask |= 1u << path;
  RaycastHit hit;
  const glm::vec3 origin(static_cast<float>(cellX), kProbeHeight, static_cast<float>(cellY));
  // Starting at height 50 and running 100 units down, the ray covers heights from 50 to -50.
  if (!Physics::Raycast(origin, {0, -1, 0}, hit, 2 * kProbeHeight, mask, QueryTriggerInteraction::Ignore))
    return std::nullopt;
  if (!hit.collider || !hit.collider->gameObject() || hit.collider->gameObject()->layer() != grass) return std::nullopt;
  return hit.point.y;
}

// Appends to the output without clearing it, and stops at the first bad line; orders read before
// that line stay in the list.
bool TowerPlacement::ReadOrders(const std::filesystem::path& file, std::vector<PlacementOrder>& out,
                                std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  const auto names = EnumNames<TowerType>::Get();
  std::string line;
  // The counter also advances over blank and comment lines, so the number in an error matches the
  // line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    const auto where = [&] { return file.string() + ":" + std::to_string(number) + ": "; };
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    PlacementOrder o;
    std::string kind, rest;
    // Reading a fifth field must fail: anything after cellY, even a trailing # remark, makes the
    // line an error.
    if (!(fields >> o.wave >> kind >> o.cellX >> o.cellY) || (fields >> rest)) {
      error = where() + "expected \"wave kind cellX cellY\", got \"" + line + "\"";
      return false;
    }
    if (o.wave < 1) {
      error = where() + "the wave must be 1 or more, got " + std::to_string(o.wave);
      return false;
    }
    size_t k = 0;
    while (k < names.size() && kind != names[k]) ++k;
    // Names must match exactly, including case. Kinds without a template path are refused too, so
    // each stored kind is a valid index into the name table.
    if (k == names.size() || TemplatePath(static_cast<TowerType>(k)).empty()) {
      error = where() + "no tower kind named \"" + kind + "\"";
      return false;
    }
    o.kind = static_cast<TowerType>(k);
    out.push_back(o);
  }
  return true;
}

// Places the orders whose wave equals the given one and returns how many succeeded. Orders are not
// marked as done, so a second call for the same wave tries them again. A failed order is logged
// and does not stop the rest.
int TowerPlacement::PlaceForWave(ContentLibrary& content, const std::vector<PlacementOrder>& orders, int wave) {
  int placed = 0;
  for (const PlacementOrder& o : orders) {
    if (o.wave != wave) continue;
    const std::string what = std::string(EnumNames<TowerType>::Get()[static_cast<size_t>(o.kind)]) + " at (" +
                             std::to_string(o.cellX) + ", " + std::to_string(o.cellY) + ")";
    const std::optional<float> height = GroundHeight(o.cellX, o.cellY);
    if (!height) {
      Log::Error("Cannot place " + what + ": no grass there");
      continue;
    }
    if (Place(content, o.kind, o.cellX, o.cellY, *height)) ++placed;
  }
  return placed;
}

}  // namespace tw
