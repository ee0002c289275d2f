// What placement, the world-panel click and demolish buttons call on towers and on
// every clickable building and map feature.
#pragma once

namespace tw {

class IBuildable {
 public:
  virtual ~IBuildable() = default;
  virtual void SetStats() = 0;
  virtual void Demolish() = 0;
  virtual void SpawnUI() = 0;
};

}  // namespace tw
