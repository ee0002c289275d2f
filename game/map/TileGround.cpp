// Building a tile's ground cells from its seven rows.
#include "game/map/TileGround.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Model.h"

namespace tw {

namespace {
// Every cell reaches this far below the ground line, so even height 0 has a body.
constexpr float kCellDepth = 0.5f;
}  // namespace

float TileGround::CellHeight(char c) {
  if (c >= '0' && c <= '3') return static_cast<float>(c - '0') / 3.0f;
  return -1.0f;
}

Color TileGround::GrassColorAt(char c) const {
  const int height = c - '0';
  if (height < 0 || height >= static_cast<int>(grassColors.size())) return grassColor;
  return grassColors[static_cast<size_t>(height)];
}

void TileGround::Reflect(FieldVisitor& v) {
  Field(v, "rows", rows, kFieldRequired);
  Field(v, "pathColor", pathColor);
  Field(v, "grassColors", grassColors);
  Field(v, "grassColor", grassColor);
}

void TileGround::Awake() {
  if (rows.size() != kCells) {
    Log::Error(gameObject()->name + ": TileGround needs 7 rows, has " + std::to_string(rows.size()));
    return;
  }
  if (!grassColors.empty() && grassColors.size() != kHeights)
    Log::Error(gameObject()->name + ": TileGround grassColors needs " + std::to_string(kHeights) +
               " colours (heights 0..3), has " + std::to_string(grassColors.size()));
  const int pathLayer = Layers::NameToLayer("Path");
  const int grassLayer = Layers::NameToLayer("Grass");
  Scene* scene = gameObject()->scene();
  // The cells that were built, for the look; 0 where a row or cell was bad.
  char built[kCells][kCells] = {};
  for (int r = 0; r < kCells; ++r) {
    if (rows[r].size() != kCells) {
      Log::Error(gameObject()->name + ": TileGround row " + std::to_string(r) + " needs 7 cells");
      continue;
    }
    for (int c = 0; c < kCells; ++c) {
      const char cell = rows[r][c];
      const bool path = cell == 'P';
      const float top = path ? 0.0f : CellHeight(cell);
      if (top < 0.0f) {
        Log::Error(gameObject()->name + ": TileGround cell '" + std::string(1, cell) + "' is not P or 0..3");
        continue;
      }
      GameObject* g = scene->CreateObject(path ? "PathCell" : "GrassCell", transform());
      if (path && pathLayer >= 0) g->SetLayer(pathLayer);
      if (!path && grassLayer >= 0) g->SetLayer(grassLayer);
      const float height = top + kCellDepth;
      g->transform()->SetLocalPosition(
          {static_cast<float>(c - kCells / 2), top - height / 2.0f, static_cast<float>(kCells / 2 - r)});
      g->AddComponent<BoxCollider>()->size = {1.0f, height, 1.0f};
      built[r][c] = cell;
    }
  }

  // The look: neighbouring cells of one kind and height become one box, so a tile is a
  // dozen boxes rather than 49 (the map grows to many tiles, and triangles are the cost
  // of a frame on software GL). Rectangles grow along a row, then down while the whole
  // run matches.
  GameObject* ground = scene->CreateObject("GroundLook", transform());
  auto* model = ground->AddComponent<Model>();
  bool taken[kCells][kCells] = {};
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      const char cell = built[r][c];
      if (cell == 0 || taken[r][c]) continue;
      int c1 = c;
      while (c1 + 1 < kCells && built[r][c1 + 1] == cell && !taken[r][c1 + 1]) ++c1;
      int r1 = r;
      auto rowMatches = [&](int row) {
        for (int k = c; k <= c1; ++k)
          if (built[row][k] != cell || taken[row][k]) return false;
        return true;
      };
      while (r1 + 1 < kCells && rowMatches(r1 + 1)) ++r1;
      for (int rr = r; rr <= r1; ++rr)
        for (int k = c; k <= c1; ++k) taken[rr][k] = true;
      const bool path = cell == 'P';
      const float top = path ? 0.0f : CellHeight(cell);
      const float height = top + kCellDepth;
      Primitive look;
      look.position = {static_cast<float>(c + c1) / 2.0f - kCells / 2, top - height / 2.0f,
                       kCells / 2 - static_cast<float>(r + r1) / 2.0f};
      look.scale = {static_cast<float>(c1 - c + 1), height, static_cast<float>(r1 - r + 1)};
      look.color = path ? pathColor : GrassColorAt(cell);
      model->primitives.push_back(look);
    }
}

}  // namespace tw
