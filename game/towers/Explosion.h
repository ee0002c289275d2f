// Explosion: the short-lived blast object of shells and mines, with its sound.
#pragma once
#include "engine/core/Component.h"
#include "game/presentation/Sound.h"

namespace tw {

class Explosion final : public Component {
  TW_COMPONENT(Explosion)

 public:
  float duration = 2;
  Sound sound = Sound::None;

  void Start() override;
  void FixedUpdate() override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
