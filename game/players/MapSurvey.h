// MapSurvey: what a player sees of the map when it decides where to build: the grass
// cells with their heights, the path cells, and the features that have shown up. It only
// looks; building goes through PlayerHands.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

namespace tw {

class MapSurvey {
 public:
  struct Cell {
    int x = 0, z = 0;
    float height = 0;  // the grass top
    glm::vec3 Top() const { return {static_cast<float>(x), height, static_cast<float>(z)}; }
  };
  enum class FeatureKind { Grave, IronVein, ManaCrystal, Shrine, House };
  struct Feature {
    FeatureKind kind;
    Cell cell;
  };

  // Reads the map as it stands now.
  void Refresh();

  const std::vector<Cell>& grass() const { return grass_; }
  const std::vector<Feature>& features() const { return features_; }
  // Path cells whose centre lies within `range` of the cell's centre.
  int PathCellsWithin(const Cell& c, float range) const;
  bool IsPath(int x, int z) const { return path_.count(Key(x, z)) != 0; }
  // The grass cell at (x, z), if any.
  const Cell* GrassAt(int x, int z) const;
  // The name of the tower or building standing on (x, z), or "" when none does.
  std::string BuiltAt(int x, int z) const;
  bool Occupied(int x, int z) const { return built_.count(Key(x, z)) != 0 || featureCells_.count(Key(x, z)) != 0; }

 private:
  static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  std::vector<Cell> grass_;
  std::vector<Feature> features_;
  std::unordered_set<int64_t> path_;
  std::unordered_set<int64_t> grassIndex_;
  std::unordered_set<int64_t> featureCells_;
  std::unordered_map<int64_t, std::string> built_;
};

}  // namespace tw
