// SphereCollider: a sphere around the collider's centre. Under a non-uniform scale the
// radius takes the largest scale axis, so the sphere stays a sphere.
#pragma once
#include "engine/physics/Collider.h"

namespace tw {

class SphereCollider final : public Collider {
  TW_COMPONENT(SphereCollider)

 public:
  float radius = 0.5f;
  void SetRadius(float r) {
    radius = r;
    FieldsChanged();
  }

  Shape LocalShape() const override {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.radius = radius;
    return s;
  }
  void Reflect(FieldVisitor& v) override {
    Collider::Reflect(v);
    Field(v, "radius", radius);
  }
};

}  // namespace tw
