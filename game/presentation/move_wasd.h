// move_wasd: a test mover that walks an object about with the W, A, S, D keys, in the
// object's own axes (W forward, S back, A left, D right).
#pragma once
#include "engine/core/Component.h"

namespace tw {

class move_wasd final : public Component {
  TW_COMPONENT(move_wasd)

 public:
  // World units per second of game time.
  static constexpr float kSpeed = 5.0f;

  Ref<GameObject> cube;

  void Reflect(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace tw
