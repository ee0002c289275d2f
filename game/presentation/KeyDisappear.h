// KeyDisappear: the W, A, S, D key hints. Each hint hides once its key has been used
// (after a short grace time, so keys still held from before do not count), and the
// whole hint goes away when all four are done.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class KeyDisappear final : public Component {
  TW_COMPONENT(KeyDisappear)

 public:
  // Key releases before this many seconds are ignored.
  static constexpr float kGraceSeconds = 3.0f;

  Ref<GameObject> wKey;
  Ref<GameObject> aKey;
  Ref<GameObject> sKey;
  Ref<GameObject> dKey;
  // Whether each key has been used.
  bool w = false;
  bool a = false;
  bool s = false;
  bool d = false;
  bool destroyOnCompletion = true;
  // Seconds since start.
  float time = 0.0f;

  void Reflect(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace tw
