// Exact casts against spheres, capsules and boxes. A sphere sweep is a ray against the
// shape grown by the sweep radius: a bigger sphere, a fatter capsule, a rounded box.
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tw {
namespace {

using dvec3 = glm::dvec3;
constexpr double kNone = std::numeric_limits<double>::infinity();

// Entry distance of the ray into a sphere, or kNone. The origin is outside.
double RaySphere(const dvec3& o, const dvec3& d, const dvec3& c, double r) {
  const dvec3 m = o - c;
  const double tc = -glm::dot(m, d);
  // The perpendicular offset is formed as a vector: no cancellation for far origins.
  const dvec3 perp = m + d * tc;
  const double disc = r * r - glm::dot(perp, perp);
  if (disc < 0.0) return kNone;
  const double t = tc - std::sqrt(disc);
  return t >= 0.0 ? t : kNone;
}

// Entry distance into the capsule of segment a-b and radius r, or kNone. Origin outside.
double RayCapsule(const dvec3& o, const dvec3& d, const dvec3& a, const dvec3& b, double r) {
  const dvec3 ba = b - a;
  const double baba = glm::dot(ba, ba);
  if (baba < 1e-18) return RaySphere(o, d, a, r);
  const dvec3 oa = o - a;
  const double bard = glm::dot(ba, d);
  const double baoa = glm::dot(ba, oa);
  const double rdoa = glm::dot(d, oa);
  const double oaoa = glm::dot(oa, oa);
  const double qa = baba - bard * bard;
  if (qa > 1e-12 * baba) {
    const double qb = baba * rdoa - baoa * bard;
    const double qc = baba * oaoa - baoa * baoa - r * r * baba;
    const double h = qb * qb - qa * qc;
    if (h < 0.0) return kNone;
    const double t = (-qb - std::sqrt(h)) / qa;
    const double y = baoa + t * bard;
    if (y > 0.0 && y < baba) return t >= 0.0 ? t : kNone;
  }
  // Parallel to the axis, or entering through a rounded end.
  return std::min(RaySphere(o, d, a, r), RaySphere(o, d, b, r));
}

// Entry distance into the box [-h, h] grown by r on every side (a slab box), with the
// entry axis. Origin outside.
double RaySlabs(const dvec3& o, const dvec3& d, const dvec3& h, int& axis) {
  double tNear = -kNone, tFar = kNone;
  axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-15) {
      if (std::abs(o[i]) > h[i]) return kNone;
      continue;
    }
    double t1 = (-h[i] - o[i]) / d[i];
    double t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return kNone;
  }
  if (tFar < 0.0 || tNear < 0.0) return kNone;
  return tNear;
}

// Entry into the box of half size h rounded by r (box local space), or kNone.
double RayRoundedBox(const dvec3& o, const dvec3& d, const dvec3& h, double r, int& axis) {
  const double t = RaySlabs(o, d, h + dvec3(r), axis);
  if (t == kNone || r <= 0.0) return t;
  const dvec3 p = o + d * t;
  int outside = 0;
  dvec3 corner;
  for (int i = 0; i < 3; ++i) {
    corner[i] = p[i] < 0.0 ? -h[i] : h[i];
    if (std::abs(p[i]) > h[i]) ++outside;
  }
  if (outside <= 1) return t;  // a face: the grown slab is the shape there
  // An edge or corner region: the rounded part is a capsule along each edge there.
  double best = kNone;
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    if (!(std::abs(p[i]) > h[i] && std::abs(p[j]) > h[j])) continue;
    dvec3 a = corner, b = corner;
    a[k] = -h[k];
    b[k] = h[k];
    best = std::min(best, RayCapsule(o, d, a, b, r));
  }
  return best;
}

dvec3 ClosestOnSegment(const dvec3& p, const dvec3& a, const dvec3& b) {
  const dvec3 ab = b - a;
  const double len2 = glm::dot(ab, ab);
  if (len2 < 1e-18) return a;
  const double s = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
  return a + ab * s;
}

dvec3 AxisVector(int axis) {
  dvec3 v(0.0);
  v[axis] = 1.0;
  return v;
}

}  // namespace

CastResult CastAgainst(const WorldShape& s, const glm::vec3& originF, const glm::vec3& directionF, float radiusF,
                       float maxDistance, ShapeCastHit& hit) {
  const double r = std::max(0.0, static_cast<double>(radiusF));
  const dvec3 o(originF), d(glm::normalize(dvec3(directionF)));
  const dvec3 c(s.center);
  double t = kNone;
  // Closest point of the shape's core to a sweep position, and the core's own radius.
  dvec3 normal(0.0);
  dvec3 point(0.0);

  switch (s.kind) {
    case Collider::Shape::Kind::Sphere: {
      const dvec3 m = o - c;
      const double sr = s.radius;
      const double reach = sr + r;
      if (glm::dot(m, m) < reach * reach) return CastResult::StartsInside;
      t = RaySphere(o, d, c, reach);
      if (t == kNone || t > maxDistance) return CastResult::Miss;
      const dvec3 at = o + d * t;
      normal = glm::normalize(at - c);
      point = c + normal * sr;
      break;
    }
    case Collider::Shape::Kind::Capsule: {
      const glm::dquat q(s.rotation);
      const dvec3 axis = q * AxisVector(std::clamp(s.axis, 0, 2));
      const dvec3 a = c - axis * double(s.halfSegment), b = c + axis * double(s.halfSegment);
      const double reach = double(s.radius) + r;
      const dvec3 near0 = ClosestOnSegment(o, a, b);
      if (glm::dot(o - near0, o - near0) < reach * reach) return CastResult::StartsInside;
      t = RayCapsule(o, d, a, b, reach);
      if (t == kNone || t > maxDistance) return CastResult::Miss;
      const dvec3 at = o + d * t;
      const dvec3 core = ClosestOnSegment(at, a, b);
      normal = glm::normalize(at - core);
      point = core + normal * double(s.radius);
      break;
    }
    case Collider::Shape::Kind::Box: {
      const glm::dquat q(s.rotation);
      const glm::dquat inv = glm::conjugate(q);
      const dvec3 lo = inv * (o - c), ld = inv * d;
      const dvec3 h(s.halfExtents);
      const dvec3 q0 = glm::clamp(lo, -h, h);
      const dvec3 off = lo - q0;
      if (r > 0.0 ? glm::dot(off, off) < r * r
                  : (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z))
        return CastResult::StartsInside;
      int axis = 0;
      t = RayRoundedBox(lo, ld, h, r, axis);
      if (t == kNone || t > maxDistance) return CastResult::Miss;
      const dvec3 at = lo + ld * t;
      const dvec3 onBox = glm::clamp(at, -h, h);
      const dvec3 gap = at - onBox;
      dvec3 ln;
      if (glm::dot(gap, gap) > 1e-18) {
        ln = glm::normalize(gap);
      } else {
        ln = AxisVector(axis) * (ld[axis] > 0.0 ? -1.0 : 1.0);
      }
      normal = q * ln;
      point = c + q * onBox;
      break;
    }
  }
  hit.distance = static_cast<float>(t);
  hit.point = glm::vec3(point);
  hit.normal = glm::vec3(normal);
  return CastResult::Hit;
}

}  // namespace tw
