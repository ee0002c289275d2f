// TestWorld: a headless runtime for tests. Steps frames at a fixed delta, scripts the
// random stream and the input, captures log lines and, where engine/content is built,
// loads content. Every world starts with a 1280 x 720 screen.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiSystem.h"

namespace tw::testing {

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  ~TestWorld();

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->activeScene(); }
  LogCapture& log() { return log_; }
  // Scripted input takes effect at the next Step().
  ScriptedInput& input() { return *input_; }
  InputSystem& inputSystem() { return *inputSystem_; }
  // Routes the scripted pointer to buttons, sliders and toggles (after the input).
  UiSystem& ui() { return *ui_; }

  // One frame of `delta` seconds of real time (the fixed step by default).
  void Step(float delta = 0.02f);
  void Steps(int frames, float delta = 0.02f);
  // Steps until `seconds` of real time have passed.
  void Run(float seconds, float delta = 0.02f);

  GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }

  // A path inside the source tree ("content", "tests/engine/content/fixtures/good").
  static std::filesystem::path SourcePath(const std::string& relative);

  // Opens a content folder (SourcePath("content") or a fixture folder) and makes scenes
  // load from it; register the component types first. Errors go to content().Errors()
  // and to the captured log. The layer names it sets are reset with the world.
  ContentLibrary& LoadContent(const std::filesystem::path& dir);
  // Valid after LoadContent.
  ContentLibrary& content() { return *content_; }
  // Makes scenes/<name>.json the active scene at once; false when it could not be built.
  bool LoadScene(const std::string& name) { return runtime_->LoadSceneNow(name); }

 private:
  LogCapture log_;
  // Outlives the runtime: live objects may still hold Refs to its templates.
  std::unique_ptr<ContentLibrary> content_;
  // Outlives the runtime, whose InputSystem pulls from it.
  std::unique_ptr<ScriptedInput> input_;
  InputSystem* inputSystem_ = nullptr;
  UiSystem* ui_ = nullptr;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tw::testing
