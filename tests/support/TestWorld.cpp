/*
 * Sets up a runtime with input, UI and physics systems, moves it on one frame at a time, and takes
 * it down ahead of the content library. Run and Steps both go through Step.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Camera.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"

namespace tw::testing {

TestWorld::TestWorld(uint64_t seed) : runtime_(std::make_unique<Runtime>()) {
  // The random stream and screen size are static state, so each world sets them again or the last
  // test's values would carry over.
  Random::InitState(seed);
  Camera::SetScreenSize(1280, 720);
  // Every world starts from a fresh profile, so no test sees another's keys.
  Prefs::Use(std::make_unique<MemoryProfileStore>());
  input_ = std::make_unique<ScriptedInput>();
  inputSystem_ = runtime_->AddOwnedSystem(std::make_unique<InputSystem>(input_.get()));
  ui_ = runtime_->AddOwnedSystem(std::make_unique<UiSystem>());
  runtime_->AddOwnedSystem(std::make_unique<PhysicsWorld>());
}

TestWorld::~TestWorld() {
  // Reset by hand because members are destroyed only after this body, which already frees the
  // content below.
  runtime_.reset();
  Random::ClearScript();
  if (content_) {
    content_.reset();
    Layers::Reset();
  }
}

std::filesystem::path TestWorld::SourcePath(const std::string& relative) {
  // CTest sets the variable; a test program run by hand falls back to the build's own.
  const char* env = std::getenv("TW_SOURCE_DIR");
  // An empty variable counts as unset.
  const std::filesystem::path root = env && *env ? std::filesystem::path(env) : std::filesystem::path(TW_SOURCE_DIR);
  return root / relative;
}

ContentLibrary& TestWorld::LoadContent(const std::filesystem::path& dir) {
  content_ = std::make_unique<ContentLibrary>();
  content_->Open(dir);
  content_->InstallSceneBuilder(*runtime_);
  return *content_;
}

void TestWorld::Step(float delta) { runtime_->Frame(delta); }

void TestWorld::Steps(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Step(delta);
}

void TestWorld::Run(float seconds, float delta) {
  // Rounds part frames up: 0.05 s at 0.02 gives 3. The small subtraction stops float error adding
  // a frame, so 60.000004 gives 60, not 61.
  const int frames = static_cast<int>(std::ceil(seconds / delta - 1e-4f));
  Steps(frames, delta);
}

}  // namespace tw::testing
