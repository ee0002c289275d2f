/*
 * Converts between Euler angles in degrees and quaternions, and builds, measures and limits
 * rotations. EulerToQuat multiplies the axis turns as y * x * z, and QuatToEuler reads the angles
 * out of that same product's matrix, so the two must change together. Both bring angles into [0,
 * 360) through NormalizeAngle. RotateTowards steps by the share of Angle that its limit allows.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Numbers.h"

namespace tw {
namespace {
float Snap(float deg) {
  // Composition of quarter turns in float leaves errors around 1e-5 degrees.
  const float q = std::nearbyint(deg / 90.0f) * 90.0f;
  // 89.9999 becomes 90, 45.2 stays, and 359.9999 becomes 360, which NormalizeAngle turns into 0.
  if (std::fabs(deg - q) < 1e-3f) deg = q;
  return NormalizeAngle(deg);
}
}  // namespace

float NormalizeAngle(float d) {
  // Most angles are in range already (animation sets them every step); fmod would
  // return them unchanged.
  if (d >= 0.0f && d < 360.0f) return d == 0.0f ? 0.0f : d;
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle such as -1e-9 rounds to exactly 360 after the addition, which is outside
  // the range.
  if (r >= 360.0f) r -= 360.0f;
  if (r == 0.0f) r = 0.0f;  // no negative zero
  return r;
}

glm::vec3 NormalizeEuler(const glm::vec3& d) { return {NormalizeAngle(d.x), NormalizeAngle(d.y), NormalizeAngle(d.z)}; }

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(degrees * mathf::kDeg2Rad, glm::normalize(axis));
}

glm::quat EulerToQuat(const glm::vec3& d) {
  // Exact quarter turns give exact quaternion components where possible.
  auto axis = [](float deg, glm::vec3 ax) {
    const float n = NormalizeAngle(deg);
    if (n == 0.0f) return glm::quat(1, 0, 0, 0);
    if (n == 180.0f) return glm::quat(0, ax.x, ax.y, ax.z);
    const float h = n * 0.5f * mathf::kDeg2Rad;
    // For 270 the half angle is 135, giving (-s, s); this returns the negated pair (s, -s), which
    // is the same rotation.
    if (n == 90.0f || n == 270.0f) {
      const float s = std::sqrt(0.5f);
      const float sign = n == 90.0f ? 1.0f : -1.0f;
      return glm::quat(s, ax.x * s * sign, ax.y * s * sign, ax.z * s * sign);
    }
    return glm::quat(std::cos(h), ax.x * std::sin(h), ax.y * std::sin(h), ax.z * std::sin(h));
  };
  const glm::quat qx = axis(d.x, {1, 0, 0});
  const glm::quat qy = axis(d.y, {0, 1, 0});
  const glm::quat qz = axis(d.z, {0, 0, 1});
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // Rotation matrix entries for R = Ry * Rx * Rz.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float m12 = 2.0f * (y * z - w * x);  // row 1, col 2
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sinX = std::clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) < 0.9999999f) {
    ex = std::asin(sinX);
    const float m02 = 2.0f * (x * z + w * y);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: looking straight up or down; fold roll into yaw.
    ex = sinX > 0 ? mathf::kPi / 2 : -mathf::kPi / 2;
    // With pitch at 90 the entries used above vanish and only yaw minus roll is left: yaw 30 with
    // roll 10 reads back as yaw 20, roll 0.
    const float m20 = 2.0f * (x * z - w * y);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Snap(ex * mathf::kRad2Deg), Snap(ey * mathf::kRad2Deg), Snap(ez * mathf::kRad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
  const float len = glm::length(forwardIn);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forwardIn / len;
  glm::vec3 r = glm::cross(upIn, f);
  // `up` is zero or parallel to forward, so another helper axis is crossed: z, or x when forward
  // itself lies close to z.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1) * (std::fabs(f.z) < 0.9f ? 1.0f : 0.0f) + glm::vec3(1, 0, 0) * (std::fabs(f.z) < 0.9f ? 0.0f : 1.0f), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  // Columns are the rotated right, up and forward axes.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // Differences under about 0.16 degrees count as 0, so RotateTowards lands on `to` instead of
  // dividing by zero.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * mathf::kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * mathf::kRad2Deg;
}

}  // namespace tw
