// LevelLoader: changes scene by name ("MainMenu", "GameScene"). The loading screen
// with its progress comes with the menus; the run only needs the change itself.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tw {

class LevelLoader final : public Component {
  TW_COMPONENT(LevelLoader)

 public:
  static inline Ref<LevelLoader> instance;

  void LoadLevel(const std::string& sceneName);

  bool Invoke(std::string_view method, const std::string& argument) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
