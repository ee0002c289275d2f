// TestWorld: a headless runtime for tests. Steps frames at a fixed delta, scripts the
// random stream and captures log lines.
#pragma once
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace tw::testing {

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  ~TestWorld();

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->activeScene(); }
  LogCapture& log() { return log_; }

  // One frame of `delta` seconds of real time (the fixed step by default).
  void Step(float delta = 0.02f);
  void Steps(int frames, float delta = 0.02f);
  // Steps until `seconds` of real time have passed.
  void Run(float seconds, float delta = 0.02f);

  GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }

 private:
  LogCapture log_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tw::testing
