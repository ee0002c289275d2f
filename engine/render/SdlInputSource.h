// SdlInputSource: SDL2's events turned into engine input events, plus the window's own
// events (close, resize, F11 for fullscreen). Positions become drawable pixels from the
// bottom-left corner, on high-DPI screens too; SDL's normalised touch points are scaled
// to the same pixels.
#pragma once
#include <functional>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace tw {

class Window;

class SdlInputSource final : public InputSource {
 public:
  explicit SdlInputSource(Window* window) : window_(window) {}

  void Poll(std::vector<InputEvent>& out) override;
  // Turns one SDL event into input events; window events are handled here.
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  bool quitRequested() const { return quit_; }
  // Called with the new drawable size after the window changed size.
  std::function<void(int width, int height)> onResize;

 private:
  Window* window_;
  bool quit_ = false;
};

}  // namespace tw
