// TileSpawnLocation: one offered spot where the map can grow. Picking it (its button)
// places a tile there and starts the next wave.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class TileSpawnLocation final : public Component {
  TW_COMPONENT(TileSpawnLocation)

 public:
  int posX = 0;
  int posY = 0;
  // The yaw the new tile gets: 0, 90, 180 or 270.
  int eulerAngle = 0;

  void SpawnTile();

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
  void Start() override;
};

}  // namespace tw
