// The appearance rule of map features and their click.
#include "game/economy/SpawnableObject.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/enemies/SpawnManager.h"

namespace tw {

// Settles once, in Start, whether a map feature exists, and opens its panel on request. A feature
// that passes both the wave window and the roll has its art switched on and sets spawned;
// otherwise the whole object is destroyed. A derived Start can call this one and then read
// spawned, as Shrine does.
void SpawnableObject::Reflect(FieldVisitor& v) {
  Field(v, "artStuff", artStuff);
  Field(v, "randomRotation", randomRotation);
  Field(v, "spawnChance", spawnChance);
  Field(v, "spawnLevels", spawnLevels);
  Field(v, "UIObject", UIObject);
}

void SpawnableObject::Start() {
  // Without a SpawnManager the level counts as 0.
  const float level = SpawnManager::instance ? static_cast<float>(SpawnManager::instance->level) : 0.0f;
  if (spawnLevels.x <= level && level <= spawnLevels.y) {
    // Over [1, 100]: a chance of 1 % or less never shows up.
    if (Random::Range(1.0f, 100.0f) < spawnChance * 100.0f) {
      if (randomRotation && artStuff) {
        const int k = Random::Range(0, 4);
        // Quarter turns about the vertical axis: k = 3 gives 270 degrees.
        artStuff->transform()->SetEulerAngles({0.0f, 90.0f * static_cast<float>(k), 0.0f});
      }
      if (artStuff) artStuff->SetActive(true);
      spawned = true;
      return;
    }
  }
  Destroy(gameObject());
}

GameObject* SpawnableObject::SpawnPanel() {
  if (!UIObject) return nullptr;
  return Instantiate(UIObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
}

void SpawnableObject::SpawnUI() { SpawnPanel(); }

}  // namespace tw
