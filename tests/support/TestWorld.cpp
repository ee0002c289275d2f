#include "tests/support/TestWorld.h"

#include <cmath>

namespace tw::testing {

TestWorld::TestWorld(uint64_t seed) : runtime_(std::make_unique<Runtime>()) { Random::InitState(seed); }

TestWorld::~TestWorld() {
  runtime_.reset();
  Random::ClearScript();
}

void TestWorld::Step(float delta) { runtime_->Frame(delta); }

void TestWorld::Steps(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Step(delta);
}

void TestWorld::Run(float seconds, float delta) {
  const int frames = static_cast<int>(std::ceil(seconds / delta - 1e-4f));
  Steps(frames, delta);
}

}  // namespace tw::testing
