// CapsuleCollider: a capsule along one local axis (`direction` 0, 1, 2 = x, y, z).
// `height` is the full length including both rounded ends; a height below twice the
// radius makes a sphere. An unknown direction counts as the y axis.
#pragma once
#include "engine/physics/Collider.h"

namespace tw {

class CapsuleCollider final : public Collider {
  TW_COMPONENT(CapsuleCollider)

 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  void SetRadius(float r) {
    radius = r;
    FieldsChanged();
  }
  void SetHeight(float h) {
    height = h;
    FieldsChanged();
  }
  void SetDirection(int axis) {
    direction = axis;
    FieldsChanged();
  }

  Shape LocalShape() const override {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
  void Reflect(FieldVisitor& v) override {
    Collider::Reflect(v);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "direction", direction);
  }
};

}  // namespace tw
