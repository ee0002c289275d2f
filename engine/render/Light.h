// Light: the scene's directional light. It shines along its transform's forward, so a
// lighting stage turns the object to move the sun; ambient lifts the unlit sides.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class Light final : public Component {
  TW_COMPONENT(Light)

 public:
  Light() = default;
  Light(const Light&) = default;
  ~Light() override;

  Color color = Color::White();
  float intensity = 1.0f;
  Color ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
  bool shadows = true;
  // 0: shadows invisible, 1: shadowed ground gets ambient only.
  float shadowStrength = 0.75f;

  // The first enabled light, or null: the scene then draws with a default sun.
  static Light* main();
  glm::vec3 direction() const;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
