// Beam: a stretched, camera-facing quad between two world points (the obelisk's ray).
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class Beam final : public Component {
  TW_COMPONENT(Beam)

 public:
  Beam() = default;
  Beam(const Beam&) = default;
  ~Beam() override;

  glm::vec3 start{0, 0, 0};
  glm::vec3 end{0, 0, 0};
  float width = 0.3f;
  Color color{1.0f, 0.9f, 0.4f, 0.9f};

  void SetPoints(const glm::vec3& from, const glm::vec3& to) {
    start = from;
    end = to;
  }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
