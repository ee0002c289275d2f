// TileGround: a tile's ground in compact form, seven rows of seven cells, north row
// first, west cell first: 'P' path, '0'..'3' grass at that many thirds of a unit high.
// On creation it builds one cell object each, with its collider on the "Path" or
// "Grass" layer (building height is read from the grass top), and one "GroundLook"
// object whose model draws the cells, alike neighbours merged into one box.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class TileGround final : public Component {
  TW_COMPONENT(TileGround)

 public:
  static constexpr int kCells = 7;
  static constexpr int kHeights = 4;

  std::vector<std::string> rows;
  Color pathColor{0.62f, 0.5f, 0.34f, 1};
  // The grass top's colour at each height '0'..'3', so a terrace's height (which
  // decides what can be built) reads at a glance; grassColor stands in for a missing one.
  std::vector<Color> grassColors;
  Color grassColor{0.3f, 0.6f, 0.25f, 1};

  // Height of a grass cell's top ('0'..'3' → 0, 1/3, 2/3, 1); -1 for a path cell or a bad one.
  static float CellHeight(char c);
  // The authored colour of grass at height '0'..'3'.
  Color GrassColorAt(char c) const;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace tw
