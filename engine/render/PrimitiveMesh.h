// PrimitiveMesh: the triangles of each primitive shape, built on the CPU with one normal
// per face (the flat low-poly look needs no smoothing, so faces do not share vertices).
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Primitive.h"

namespace tw {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

class PrimitiveMesh {
 public:
  // Triangle list, counter-clockwise seen from outside.
  static std::vector<MeshVertex> Build(PrimitiveShape shape);
  // The same shape with fewer facets, for copies a few pixels across: round shapes
  // (sphere, cylinder, cone) have a coarse form, the others are already minimal.
  static bool HasCoarseForm(PrimitiveShape shape);
  static std::vector<MeshVertex> BuildCoarse(PrimitiveShape shape);
  // Fewer facets still, for round copies only a dozen pixels across (enemies far out).
  static std::vector<MeshVertex> BuildTiny(PrimitiveShape shape);
  // The +z face of the unit box alone: all a camera-facing flat marker shows of its box
  // under an orthographic view.
  static std::vector<MeshVertex> BuildFrontFace();
};

}  // namespace tw
