// SpawnableObject: a feature that comes with a map tile (grave, iron vein, mana crystal,
// shrine, house). On its first frame it decides, from the wave number and its chance,
// whether it shows up at all; if not it is gone before any building probes for it.
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/economy/IBuildable.h"

namespace tw {

class SpawnableObject : public Component, public IBuildable {
  TW_COMPONENT(SpawnableObject)

 public:
  // Authored.
  Ref<GameObject> artStuff;
  bool randomRotation = true;
  float spawnChance = 0;
  // First and last wave (inclusive) in which the feature may appear.
  glm::vec2 spawnLevels{0, 0};
  Ref<GameObject> UIObject;

  bool spawned = false;

  // The appearance rule.
  void Start() override;

  void SetStats() override {}
  void Demolish() override {}
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;

 protected:
  // A copy of UIObject at the feature, or null when it has none.
  GameObject* SpawnPanel();
};

}  // namespace tw
