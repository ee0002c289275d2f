// ScriptedInput: an input source for tests and replays. Each call queues an event;
// the next frame applies them in the order they were made.
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace tw {

class ScriptedInput final : public InputSource {
 public:
  void PressKey(const std::string& name) { Add(InputEvent::Key(name, true)); }
  void ReleaseKey(const std::string& name) { Add(InputEvent::Key(name, false)); }
  // Down and up before the next frame: that frame shows both edges.
  void TapKey(const std::string& name) {
    PressKey(name);
    ReleaseKey(name);
  }

  void MovePointer(glm::vec2 position) {
    pointer_ = position;
    Add(InputEvent::Pointer(position));
  }
  void PressButton(int button) { Add(InputEvent::Button(button, true, pointer_)); }
  void ReleaseButton(int button) { Add(InputEvent::Button(button, false, pointer_)); }
  // Press and release of button 0 at a point, both seen by the next frame.
  void Click(glm::vec2 position) {
    MovePointer(position);
    PressButton(0);
    ReleaseButton(0);
  }
  void Scroll(glm::vec2 delta) { Add(InputEvent::Wheel(delta)); }

  void BeginTouch(int fingerId, glm::vec2 position) {
    Add(InputEvent::Finger(InputEventType::TouchBegin, fingerId, position));
  }
  void MoveTouch(int fingerId, glm::vec2 position) {
    Add(InputEvent::Finger(InputEventType::TouchMove, fingerId, position));
  }
  void EndTouch(int fingerId, glm::vec2 position) {
    Add(InputEvent::Finger(InputEventType::TouchEnd, fingerId, position));
  }
  void CancelTouch(int fingerId) { Add(InputEvent::Finger(InputEventType::TouchCancel, fingerId, {})); }
  void ReleaseAll() { Add(InputEvent::Release()); }

  void Add(const InputEvent& e) { pending_.push_back(e); }
  void Poll(std::vector<InputEvent>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 private:
  std::vector<InputEvent> pending_;
  glm::vec2 pointer_{0, 0};
};

}  // namespace tw
