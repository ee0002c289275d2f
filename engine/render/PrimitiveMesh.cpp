// Unit primitives: few faces on purpose; the game's look is faceted.
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Numbers.h"

namespace tw {
namespace {

using Verts = std::vector<MeshVertex>;

// Vertices are taken counter-clockwise; the face normal comes from their winding.
void Tri(Verts& v, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // A triangle with two equal corners has a zero cross product and would get a NaN normal, so
  // callers must pass three distinct corners.
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  v.push_back({a, n});
  v.push_back({b, n});
  v.push_back({c, n});
}
// Splits along the a–c diagonal. The four corners must lie in one plane, in counter-clockwise
// order, for both halves to share one normal.
void Quad(Verts& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  Tri(v, a, b, c);
  Tri(v, a, c, d);
}

void Box(Verts& v) {
  const float h = 0.5f;
  const glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  Quad(v, p[4], p[5], p[6], p[7]);  // +z
  Quad(v, p[1], p[0], p[3], p[2]);  // -z
  Quad(v, p[5], p[1], p[2], p[6]);  // +x
  Quad(v, p[0], p[4], p[7], p[3]);  // -x
  Quad(v, p[7], p[6], p[2], p[3]);  // +y
  Quad(v, p[0], p[1], p[5], p[4]);  // -y
}

// The minus on the sine makes rising i turn counter-clockwise seen from +y, which the winding of
// the side and cap triangles depends on. With n = 4, i = 1 gives (0, y, -r).
glm::vec3 Ring(int i, int n, float r, float y) {
  const float a = 2.0f * mathf::kPi * static_cast<float>(i) / static_cast<float>(n);
  return {r * std::cos(a), y, -r * std::sin(a)};
}

// Each facet adds two side triangles and one for each cap, so n = 10 makes 40 triangles.
void Cylinder(Verts& v, int n) {
  for (int i = 0; i < n; ++i) {
    const glm::vec3 b0 = Ring(i, n, 0.5f, -0.5f), b1 = Ring(i + 1, n, 0.5f, -0.5f);
    const glm::vec3 t0 = Ring(i, n, 0.5f, 0.5f), t1 = Ring(i + 1, n, 0.5f, 0.5f);
    Quad(v, b0, b1, t1, t0);
    Tri(v, {0, 0.5f, 0}, t0, t1);
    Tri(v, {0, -0.5f, 0}, b1, b0);
  }
}

void Cone(Verts& v, int n) {
  for (int i = 0; i < n; ++i) {
    const glm::vec3 b0 = Ring(i, n, 0.5f, -0.5f), b1 = Ring(i + 1, n, 0.5f, -0.5f);
    Tri(v, b0, b1, {0, 0.5f, 0});
    Tri(v, {0, -0.5f, 0}, b1, b0);
  }
}

// Rows run from the top pole (j = 0) down to the bottom one; 10 slices by 6 stacks make 100
// triangles.
void Sphere(Verts& v, int slices, int stacks) {
  auto at = [&](int i, int j) {
    const float phi = mathf::kPi * static_cast<float>(j) / static_cast<float>(stacks);
    const float y = 0.5f * std::cos(phi);
    return Ring(i, slices, 0.5f * std::sin(phi), y);
  };
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const glm::vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      // At the top pole a and d are the same point, at the bottom one b and c are, so those rows
      // take one triangle per slice. A quad there would include a triangle without area.
      if (j == 0)
        Tri(v, a, b, c);
      else if (j == stacks - 1)
        Tri(v, a, b, d);
      else
        Quad(v, a, b, c, d);
    }
}

void Wedge(Verts& v) {
  const float h = 0.5f;
  // High edge at -z, sloping down to +z.
  const glm::vec3 bl{-h, -h, h}, br{h, -h, h}, blb{-h, -h, -h}, brb{h, -h, -h}, tl{-h, h, -h}, tr{h, h, -h};
  Quad(v, bl, br, tr, tl);        // slope
  Quad(v, brb, blb, tl, tr);      // back
  Quad(v, blb, brb, br, bl);      // bottom
  Tri(v, br, brb, tr);            // +x side
  Tri(v, blb, bl, tl);            // -x side
}

// One face seen from above, with no underside: the only shape here that is not closed, which the
// shadow pass has to allow for.
void Plane(Verts& v) {
  const float h = 0.5f;
  Quad(v, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
}

}  // namespace

std::vector<MeshVertex> PrimitiveMesh::Build(PrimitiveShape shape) {
  Verts v;
  switch (shape) {
    case PrimitiveShape::Box: Box(v); break;
    case PrimitiveShape::Cylinder: Cylinder(v, 10); break;
    case PrimitiveShape::Cone: Cone(v, 10); break;
    case PrimitiveShape::Sphere: Sphere(v, 10, 6); break;
    case PrimitiveShape::Wedge: Wedge(v); break;
    case PrimitiveShape::Plane: Plane(v); break;
  }
  return v;
}

// Must name the same shapes as the cases in BuildCoarse and BuildTiny: the renderer makes no
// coarse or tiny mesh for the others.
bool PrimitiveMesh::HasCoarseForm(PrimitiveShape shape) {
  return shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Cylinder || shape == PrimitiveShape::Cone;
}

// Triangles drop from 40 to 24 for the cylinder, 20 to 12 for the cone and 100 to 36 for the
// sphere.
std::vector<MeshVertex> PrimitiveMesh::BuildCoarse(PrimitiveShape shape) {
  Verts v;
  switch (shape) {
    case PrimitiveShape::Cylinder: Cylinder(v, 6); break;
    case PrimitiveShape::Cone: Cone(v, 6); break;
    case PrimitiveShape::Sphere: Sphere(v, 6, 4); break;
    default: return Build(shape);
  }
  return v;
}

// Down to 20, 10 and 24 triangles for cylinder, cone and sphere.
std::vector<MeshVertex> PrimitiveMesh::BuildTiny(PrimitiveShape shape) {
  Verts v;
  switch (shape) {
    case PrimitiveShape::Cylinder: Cylinder(v, 5); break;
    case PrimitiveShape::Cone: Cone(v, 5); break;
    case PrimitiveShape::Sphere: Sphere(v, 6, 3); break;
    default: return Build(shape);
  }
  return v;
}

// Same corners and winding as the +z face in Box, so it can replace a box without moving.
std::vector<MeshVertex> PrimitiveMesh::BuildFrontFace() {
  Verts v;
  const float h = 0.5f;
  Quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  return v;
}

}  // namespace tw
