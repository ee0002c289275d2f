// The game's number rules: halves round to even, casts truncate toward zero, and
// floats are shown in their shortest general form with a point.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace tw {

// Round to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
int RoundToInt(double v);
// Truncation toward zero (-2.7 -> -2), as a float-to-integer cast does.
inline int TruncToInt(float v) { return static_cast<int>(v); }
// Halves-to-even rounding that stays a float.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }

// General format with at most 7 significant digits, no trailing zeros, a point as
// separator: 3.5 -> "3.5", 0.5 -> "0.5", 2 -> "2".
std::string FloatText(float v);
// Fixed number of decimals ("F2" style): FloatFixed(3.14159, 2) -> "3.14".
std::string FloatFixed(float v, int decimals);
std::string IntText(int64_t v);

namespace mathf {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1.401298e-45f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Angle arithmetic in degrees, as rotations toward a target need it.
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}
}  // namespace mathf

}  // namespace tw
