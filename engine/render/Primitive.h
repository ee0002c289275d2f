// Primitive: one coloured shape of a Model, authored in content as
// {"shape": "cylinder", "position": [0, 0.5, 0], "rotation": [0, 45, 0], "scale": [1, 1, 1], "color": [..]}.
#pragma once
#include <array>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Reflect.h"

namespace tw {

// Every shape is unit sized and centred on its origin: a box of 1 × 1 × 1, a cylinder and
// cone of diameter 1 and height 1 along +y, a sphere of diameter 1, a wedge (a box cut on
// its diagonal, high at -z, low at +z), a plane of 1 × 1 facing +y.
enum class PrimitiveShape { Box, Cylinder, Cone, Sphere, Wedge, Plane };
inline constexpr int kPrimitiveShapeCount = 6;

template <>
struct EnumNames<PrimitiveShape> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, kPrimitiveShapeCount> kNames{"box",    "cylinder", "cone",
                                                                          "sphere", "wedge",    "plane"};
    return kNames;
  }
};

struct Primitive {
  PrimitiveShape shape = PrimitiveShape::Box;
  glm::vec3 position{0, 0, 0};
  glm::vec3 rotation{0, 0, 0};  // Euler degrees
  glm::vec3 scale{1, 1, 1};
  Color color = Color::White();

  void Reflect(FieldVisitor& v) {
    Field(v, "shape", shape);
    Field(v, "position", position);
    Field(v, "rotation", rotation);
    Field(v, "scale", scale);
    Field(v, "color", color);
  }
  // The shape's placement inside its model.
  glm::mat4 LocalMatrix() const;
};

}  // namespace tw
