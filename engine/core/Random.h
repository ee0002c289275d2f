// The run's one random stream. Integer draws exclude the upper end, float draws
// include both ends. Tests can script the next draws to force a branch.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tw {

class Random {
 public:
  static void InitState(uint64_t seed);

  // Uniform over [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform over [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform over [0, 1], both ends included.
  static float Value();

  static glm::vec2 InsideUnitCircle();
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();

  // The next draws return these values in order, whatever kind of draw asks
  // (an integer draw truncates the value). The stream itself does not advance.
  static void Script(std::initializer_list<double> values);
  static void ClearScript();
  static size_t ScriptedLeft();

  // Raw 32-bit output; advances the stream (never scripted).
  static uint32_t NextUInt();
  static uint64_t State();

 private:
  static bool PopScripted(double& out);
};

}  // namespace tw
