// SFXManager: plays the game's sound effects by name at a point of the map. Headless it
// only counts what it was asked to play; the audio engine gives it a voice later.
#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/presentation/Sound.h"

namespace tw {

class SFXManager final : public Component {
  TW_COMPONENT(SFXManager)

 public:
  static inline Ref<SFXManager> instance;

  // Effects volume, set by the options menu (effects × master).
  float volume = 1.0f;
  // How often each sound was asked for, indexed by Sound.
  std::array<int, 19> playCounts{};

  void PlaySound(Sound sound, const glm::vec3& position);
  void ButtonClick();

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
