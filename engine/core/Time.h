// Game time. deltaTime is scaled by timeScale and capped at maximumDeltaTime; inside
// FixedUpdate it reads fixedDeltaTime. Unscaled time keeps running at speed 0.
#pragma once
#include <cstdint>

namespace tw {

struct Time {
  static inline float timeScale = 1.0f;
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // Seconds since the runtime started, scaled and not.
  static inline double time = 0.0;
  static inline double unscaledTime = 0.0;
  static inline double fixedTime = 0.0;
  static inline uint64_t frameCount = 0;
  static inline bool inFixedStep = false;

  static void Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    time = unscaledTime = fixedTime = 0.0;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace tw
