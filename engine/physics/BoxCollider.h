// BoxCollider: a box of full extents `size` around the collider's centre, turned with
// its object and stretched by the object's scale on each axis.
#pragma once
#include "engine/physics/Collider.h"

namespace tw {

class BoxCollider final : public Collider {
  TW_COMPONENT(BoxCollider)

 public:
  glm::vec3 size{1.0f, 1.0f, 1.0f};
  void SetSize(const glm::vec3& s) {
    size = s;
    FieldsChanged();
  }

  Shape LocalShape() const override {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.size = size;
    return s;
  }
  void Reflect(FieldVisitor& v) override {
    Collider::Reflect(v);
    Field(v, "size", size);
  }
};

}  // namespace tw
