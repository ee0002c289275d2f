// TrailRenderer: a short strip that follows its object and fades out behind it (shots in
// flight). It samples the object's position in LateUpdate; old points expire after `time`.
#pragma once
#include <deque>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class TrailRenderer final : public Component {
  TW_COMPONENT(TrailRenderer)

 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer&) = default;
  ~TrailRenderer() override;

  float time = 0.25f;
  float width = 0.15f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;

  struct Point {
    glm::vec3 position;
    double born;
  };
  const std::deque<Point>& trailPoints() const { return points_; }
  // Forgets the trail, e.g. when a pooled shot is reused elsewhere.
  void Clear() { points_.clear(); }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace tw
