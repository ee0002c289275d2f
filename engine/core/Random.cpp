/*
 * Draws the game's random numbers from one shared state, so a seed given to InitState fixes the
 * sequence that follows. Value and both Range overloads take numbers from the scripted queue first
 * and turn to NextUInt only when it is empty. The circle and sphere functions build on Range, so
 * scripted numbers reach them too.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace tw {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every machine.
uint32_t gState[4] = {1, 2, 3, 4};
std::deque<double> gScript;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must lie within 1..31, since a shift by 32 is undefined.
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  gState[0] = static_cast<uint32_t>(a);
  gState[1] = static_cast<uint32_t>(a >> 32);
  gState[2] = static_cast<uint32_t>(b);
  gState[3] = static_cast<uint32_t>(b >> 32);
  // From an all-zero state the generator would return zero for ever.
  if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
  gScript.clear();
}

uint32_t Random::NextUInt() {
  const uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  const uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

// Folds the 128 bits of state into 64 without advancing the generator, so reading it does not
// disturb a run.
uint64_t Random::State() {
  return (uint64_t(gState[0]) << 32 | gState[1]) ^ (uint64_t(gState[2]) << 32 | gState[3]) * 31;
}

bool Random::PopScripted(double& out) {
  if (gScript.empty()) return false;
  out = gScript.front();
  gScript.pop_front();
  return true;
}

// Gives min up to but not including max, and min without a draw when the range is empty. A
// scripted number is cut toward zero and not held to the range.
int Random::Range(int min, int max) {
  double scripted;
  if (PopScripted(scripted)) return static_cast<int>(scripted);
  if (max <= min) return min;
  // Widened first, because max - min can overflow an int.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Lemire's multiply-shift with rejection: unbiased for any span.
  uint64_t m = uint64_t(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // For span 6 the threshold is 4, so low values 0 to 3 are redrawn and each result keeps
    // equally many draws. The threshold is below span, so the outer test usually avoids this
    // division.
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = uint64_t(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  // The high half is the offset: a draw of 3000000000 with span 6 gives 4, so min 10 returns 14.
  return static_cast<int>(int64_t(min) + int64_t(m >> 32));
}

float Random::Value() {
  double scripted;
  if (PopScripted(scripted)) return static_cast<float>(scripted);
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  double scripted;
  // The scripted number is the result itself, not the fraction: 0.5 in Range(10, 20) returns 0.5,
  // while a drawn t of 0.5 returns 15.
  if (PopScripted(scripted)) return static_cast<float>(scripted);
  const float t = Value();
  return min + (max - min) * t;
}

glm::vec2 Random::InsideUnitCircle() {
  // Points of the square are redrawn until one falls in the circle, which keeps the spread even.
  // About 79% pass, and the cap ends the loop even if scripted points keep missing.
  for (int i = 0; i < 64; ++i) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
  return {0, 0};
}

glm::vec3 Random::InsideUnitSphere() {
  for (int i = 0; i < 64; ++i) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
  return {0, 0, 0};
}

glm::vec3 Random::OnUnitSphere() {
  for (int i = 0; i < 64; ++i) {
    glm::vec3 p = InsideUnitSphere();
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // Too short a vector has no dependable direction, and the zero fallback of InsideUnitSphere
    // would divide by zero.
    if (len > 1e-4f) return p / len;
  }
  return {0, 1, 0};
}

// Appends, so successive calls queue up in order.
void Random::Script(std::initializer_list<double> values) { gScript.insert(gScript.end(), values); }
void Random::ClearScript() { gScript.clear(); }
size_t Random::ScriptedLeft() { return gScript.size(); }

}  // namespace tw
