// Scene changes by name.
#include "game/run/LevelLoader.h"

#include "engine/core/Runtime.h"

namespace tw {

// Hands scene names, from code or by-name calls, to the runtime, with one loader published as the
// shared instance.
void LevelLoader::Awake() { instance = this; }

void LevelLoader::OnDestroy() {
  // A newer loader may hold the slot by now.
  if (instance == this) instance = nullptr;
}

void LevelLoader::LoadLevel(const std::string& sceneName) { Runtime::Current()->LoadScene(sceneName); }

bool LevelLoader::Invoke(std::string_view method, const std::string& argument) {
  if (method != "LoadLevel") return false;
  LoadLevel(argument);
  return true;
}

}  // namespace tw
