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

void TileGround::Reflect(FieldVisitor& v) {
  Field(v, "rows", rows, kFieldRequired);
  Field(v, "pathColor", pathColor);
  Field(v, "grassColor", grassColor);
  Field(v, "heightShade", heightShade);
}

void TileGround::Awake() {
  if (rows.size() != kCells) {
    Log::Error(gameObject()->name + ": TileGround needs 7 rows, has " + std::to_string(rows.size()));
    return;
  }
  const int pathLayer = Layers::NameToLayer("Path");
  const int grassLayer = Layers::NameToLayer("Grass");
  Scene* scene = gameObject()->scene();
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
      Primitive look;
      look.scale = {1.0f, height, 1.0f};
      if (path) {
        look.color = pathColor;
      } else {
        const float shade = 1.0f - heightShade * static_cast<float>(cell - '0');
        look.color = {grassColor.r * shade, grassColor.g * shade, grassColor.b * shade, 1.0f};
      }
      g->AddComponent<Model>()->primitives.push_back(look);
    }
  }
}

}  // namespace tw
