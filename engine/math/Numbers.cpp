#include "engine/math/Numbers.h"

#include <cfenv>

#include <fmt/format.h>

namespace tw {

// nearbyint follows the current rounding mode; the game never changes it from
// round-to-nearest-even, so this is half to even.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string FloatText(float v) {
  if (v == 0.0f) return "0";  // also turns -0 into "0"
  return fmt::format("{:.7g}", v);
}

std::string FloatFixed(float v, int decimals) { return fmt::format("{:.{}f}", v, decimals); }

std::string IntText(int64_t v) { return fmt::format("{}", v); }

namespace mathf {
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}
}  // namespace mathf

}  // namespace tw
