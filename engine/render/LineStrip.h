// LineStrip: a ribbon through a list of points that always faces the camera (range
// rings, lightning). Points are in world space, or in the object's space when
// useWorldSpace is off, so a ring follows its tower.
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class LineStrip final : public Component {
  TW_COMPONENT(LineStrip)

 public:
  LineStrip() = default;
  LineStrip(const LineStrip&) = default;
  ~LineStrip() override;

  std::vector<glm::vec3> points;
  bool useWorldSpace = true;
  float width = 0.1f;
  Color color = Color::White();
  // Joins the last point back to the first.
  bool loop = false;

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  // Out-of-range indices are ignored: a stale index from game code must not write past the end.
  void SetPosition(int i, const glm::vec3& p) {
    if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
  }
  void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }
  // A circle of `segments` points around the object's origin in its xz plane.
  void MakeCircle(float radius, int segments);
  // The points in world space, as drawn.
  std::vector<glm::vec3> WorldPoints() const;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
