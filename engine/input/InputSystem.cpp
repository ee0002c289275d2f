// InputSystem: applies a frame's events in arrival order and derives the edges and
// touch phases that last exactly one frame.
#include "engine/input/InputSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Log.h"

namespace tw {
namespace {
// Head of a chain of live systems linked through previous_: the constructor puts the new system in
// front, and the destructor hands back to the one it replaced.
InputSystem* gCurrent = nullptr;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

InputSystem::InputSystem(InputSource* source) : source_(source), previous_(gCurrent) { gCurrent = this; }

InputSystem::~InputSystem() {
  if (gCurrent == this) gCurrent = previous_;
}

InputSystem* InputSystem::Current() { return gCurrent; }

void InputSystem::Press(KeyState& k) {
  // A press while held is ignored, so key repeat gives no second down edge.
  if (k.held) return;
  k.held = true;
  k.down = true;
}

// Leaves `down` alone: press and release in one frame end as held false with down and up both
// true. A release without a press, such as a key-up arriving after ReleaseAll, gives no up edge.
void InputSystem::Release(KeyState& k) {
  if (!k.held) return;
  k.held = false;
  k.up = true;
}

InputSystem::KeyState* InputSystem::Button(int button) {
  return button >= 0 && button < kButtonCount ? &buttons_[static_cast<size_t>(button)] : nullptr;
}

// Skips records that are ending, so a finger id reused before its old touch has shown Ended starts
// a new record. The pointer is good only until records_ grows or shrinks.
InputSystem::TouchRecord* InputSystem::LiveTouch(int fingerId) {
  for (TouchRecord& t : records_)
    if (t.touch.fingerId == fingerId && !t.ending) return &t;
  return nullptr;
}

// A cancel carries no position, so usePosition false keeps the last known one. The phase is only
// stored here; BeginFrame shows it once Began has been reported.
void InputSystem::EndTouch(TouchRecord& t, TouchPhase phase, glm::vec2 position, bool usePosition) {
  t.ending = true;
  t.endPhase = phase;
  if (usePosition) t.touch.position = position;
  if (t.touch.fingerId == primaryFinger_) {
    if (usePosition) pointer_ = position;
    Release(buttons_[0]);
    // The record's `mouse` flag stays set, which lets TouchDrivesMouse still answer true on the
    // touch's last frame.
    primaryFinger_ = -1;
  }
}

void InputSystem::BeginFrame() {
  // Edges of the previous frame are over; keys no longer held can be forgotten.
  for (auto it = keys_.begin(); it != keys_.end();) {
    it->second.down = it->second.up = false;
    it = it->second.held ? std::next(it) : keys_.erase(it);
  }
  for (KeyState& b : buttons_) b.down = b.up = false;
  scroll_ = {0, 0};
  // Tests the phase already shown, not `ending`: a touch that ended in its first frame has shown
  // only Began and must stay for one more.
  std::erase_if(records_, [](const TouchRecord& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TouchRecord& t : records_) t.previous = t.touch.position;

  // The source appends behind events already queued by Feed(), so those are applied first.
  if (source_) source_->Poll(queued_);
  // Swapped out first: a listener of a later system may Feed() during this frame.
  pulled_.clear();
  pulled_.swap(queued_);
  for (const InputEvent& e : pulled_) Apply(e);

  // Rebuilt in the order of records_, so one index fits both lists; TouchDrivesMouse relies on it.
  touches_.clear();
  for (TouchRecord& t : records_) {
    if (!t.reported) {
      // An end that came with the beginning waits one frame, so Began is never skipped.
      t.reported = true;
      t.touch.phase = TouchPhase::Began;
      t.touch.deltaPosition = {0, 0};
    } else {
      // Net movement over the frame: moves from x 10 to 14 and back to 13 give 3, and returning to
      // the start gives Stationary.
      t.touch.deltaPosition = t.touch.position - t.previous;
      if (t.ending)
        t.touch.phase = t.endPhase;
      else
        t.touch.phase = t.touch.deltaPosition != glm::vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    touches_.push_back(t.touch);
  }
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
      Press(keys_[Lower(e.key)]);
      break;
    case InputEventType::KeyUp: {
      auto it = keys_.find(Lower(e.key));
      if (it != keys_.end()) Release(it->second);
      break;
    }
    case InputEventType::ButtonDown:
    case InputEventType::ButtonUp:
      pointer_ = e.position;
      if (KeyState* b = Button(e.button)) {
        if (e.type == InputEventType::ButtonDown)
          Press(*b);
        else
          Release(*b);
      }
      break;
    case InputEventType::PointerMove:
      pointer_ = e.position;
      break;
    case InputEventType::Scroll:
      scroll_ += e.delta;
      break;
    case InputEventType::TouchBegin: {
      if (TouchRecord* t = LiveTouch(e.fingerId)) {
        // A repeated begin for a finger we hold: the platform lost an event; keep the touch.
        t->touch.position = e.position;
        if (t->touch.fingerId == primaryFinger_) pointer_ = e.position;
        break;
      }
      // Must be computed before the push_back, or the new record would itself count as a live
      // touch.
      const bool first = std::none_of(records_.begin(), records_.end(), [](const TouchRecord& r) { return !r.ending; });
      TouchRecord r;
      r.touch.fingerId = e.fingerId;
      r.touch.position = e.position;
      r.previous = e.position;
      records_.push_back(r);
      // Only a finger landing while no other is live takes the mouse. If finger 1 lifts while
      // finger 2 stays, finger 2 is not promoted.
      if (simulateMouseWithTouches && first && primaryFinger_ < 0) {
        primaryFinger_ = e.fingerId;
        records_.back().mouse = true;
        pointer_ = e.position;
        Press(buttons_[0]);
      }
      break;
    }
    case InputEventType::TouchMove:
      if (TouchRecord* t = LiveTouch(e.fingerId)) {
        t->touch.position = e.position;
        if (e.fingerId == primaryFinger_) pointer_ = e.position;
      }
      break;
    case InputEventType::TouchEnd:
      if (TouchRecord* t = LiveTouch(e.fingerId)) EndTouch(*t, TouchPhase::Ended, e.position, true);
      break;
    case InputEventType::TouchCancel:
      if (TouchRecord* t = LiveTouch(e.fingerId)) EndTouch(*t, TouchPhase::Canceled, {}, false);
      break;
    case InputEventType::ReleaseAll:
      for (auto& [name, k] : keys_) Release(k);
      // Button 0 goes up here, so the Release inside EndTouch finds it not held and adds nothing.
      for (KeyState& b : buttons_) Release(b);
      for (TouchRecord& t : records_)
        if (!t.ending) EndTouch(t, TouchPhase::Canceled, {}, false);
      break;
  }
}

// Tries the name as given first, which needs no string copy; only a name with upper-case letters
// is lowered and looked up again. Null means neither held nor carrying an edge this frame.
const InputSystem::KeyState* InputSystem::FindKey(std::string_view name) const {
  auto it = keys_.find(name);
  if (it == keys_.end()) {
    const bool hasUpper =
        std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    if (hasUpper) it = keys_.find(Lower(name));
  }
  return it == keys_.end() ? nullptr : &it->second;
}

bool InputSystem::GetKey(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->held;
}

bool InputSystem::GetKeyDown(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->down;
}

bool InputSystem::GetKeyUp(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->up;
}

bool InputSystem::GetMouseButton(int button) const {
  return button >= 0 && button < kButtonCount && buttons_[static_cast<size_t>(button)].held;
}

bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kButtonCount && buttons_[static_cast<size_t>(button)].down;
}

bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kButtonCount && buttons_[static_cast<size_t>(button)].up;
}

bool InputSystem::TouchDrivesMouse(int index) const {
  return index >= 0 && index < touchCount() && records_[static_cast<size_t>(index)].mouse;
}

Touch InputSystem::GetTouch(int index) const {
  // The empty Touch has finger 0 and phase Began, so callers should stay below touchCount() rather
  // than test the result.
  if (index < 0 || index >= touchCount()) {
    Log::Error(fmt::format("GetTouch({}) with {} touches", index, touchCount()));
    return {};
  }
  return touches_[static_cast<size_t>(index)];
}

float InputSystem::GetAxisRaw(std::string_view axis) const {
  // Either key of a pair counts once: right and d together give 1, not 2.
  auto held = [this](std::string_view a, std::string_view b) { return GetKey(a) || GetKey(b); };
  if (axis == "Horizontal") return (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
  if (axis == "Vertical") return (held("up", "w") ? 1.0f : 0.0f) - (held("down", "s") ? 1.0f : 0.0f);
  // Once per name: game code asks every frame.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(axis)).second) Log::Error(fmt::format("Input axis {} is not set up", axis));
  return 0.0f;
}

}  // namespace tw
