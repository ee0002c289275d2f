// OptionsMenu: the player's settings (damage numbers, status words, projectile effects,
// volumes, interface scale), loaded from the profile at start and read across the game.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class OptionsMenu final : public Component {
  TW_COMPONENT(OptionsMenu)

 public:
  static inline Ref<OptionsMenu> instance;

  bool showConditionText = false;
  bool showDamageNumbers = true;
  bool extraProjectileEffects = true;
  float masterVolume = 0.0f;
  float musicVolume = 0.0f;
  float sfxVolume = 0.0f;
  float uiScale = 0.0f;
  int gameSpeedTime = 1;
  float timer = 1.0f;

  // Reads the settings from the profile (also called on the first frame).
  void LoadSettings();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace tw
