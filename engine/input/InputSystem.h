// InputSystem: turns a stream of input events into the per-frame state the game reads
// through Input (keys and buttons down / held / up, pointer, wheel, touches).
//
// When events take effect:
//   frame N-1   events arrive: Feed() or the source, at any time
//   frame N     BeginFrame applies them in order; during N the state reads:
//                 down edge  on the frame a key or button went down (even if it also
//                            went up again before N: a quick tap is never lost)
//                 held       from N until the frame it goes up
//                 up edge    on the frame it went up
//               touches: Began on N, then Moved/Stationary, then Ended or Canceled for
//               one frame; a touch that began and ended between two frames shows Began,
//               then Ended the frame after; the frame after Ended it is gone.
//
// With simulateMouseWithTouches (the default, as on phones) the first finger down also
// drives mouse button 0 and the pointer, so code written for the mouse works by touch.
// A platform source must then drop the mouse events its platform synthesises from
// touches (SDL: event.button.which == SDL_TOUCH_MOUSEID).
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace tw {

class InputSystem final : public RuntimeSystem {
 public:
  static constexpr int kButtonCount = 8;

  explicit InputSystem(InputSource* source = nullptr);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The system Input reads: the most recently created one still alive.
  static InputSystem* Current();

  void SetSource(InputSource* source) { source_ = source; }
  // Queues an event for the next frame.
  void Feed(const InputEvent& event) { queued_.push_back(event); }

  // Pulls the source, applies the queued events and advances the frame's state. Add
  // this system to the runtime before any system that reads input in its BeginFrame
  // (the UiSystem), so that those see this frame's state.
  void BeginFrame() override;

  bool simulateMouseWithTouches = true;

  // Key names as InputEvent.h lists them; the lookup ignores case ("W" is "w").
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return pointer_; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order they began; an index out of range gives an empty Touch.
  Touch GetTouch(int index) const;
  // The finger that drives the mouse now, or -1.
  int primaryFingerId() const { return primaryFinger_; }
  // Whether touch `index` is (or, on its last frame, was) the finger driving the mouse,
  // so that the interface does not take its press twice.
  bool TouchDrivesMouse(int index) const;
  // -1, 0 or 1 from the arrows and WASD; opposite keys together give 0.
  float GetAxisRaw(std::string_view axis) const;

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct TouchRecord {
    Touch touch;
    glm::vec2 previous{0, 0};
    bool reported = false;  // has shown Began
    bool ending = false;    // an end or cancel arrived
    bool mouse = false;     // simulated as mouse button 0
    TouchPhase endPhase = TouchPhase::Ended;
  };

  void Apply(const InputEvent& e);
  static void Press(KeyState& k);
  static void Release(KeyState& k);
  KeyState* Button(int button);
  const KeyState* FindKey(std::string_view name) const;
  TouchRecord* LiveTouch(int fingerId);
  void EndTouch(TouchRecord& t, TouchPhase phase, glm::vec2 position, bool usePosition);

  InputSource* source_ = nullptr;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> pulled_;
  std::map<std::string, KeyState, std::less<>> keys_;
  std::array<KeyState, kButtonCount> buttons_{};
  glm::vec2 pointer_{0, 0};
  glm::vec2 scroll_{0, 0};
  std::vector<TouchRecord> records_;
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;
  InputSystem* previous_ = nullptr;
};

}  // namespace tw
