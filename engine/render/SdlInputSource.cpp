// Event translation. Mouse events that SDL makes up from touches are dropped: the input
// system drives the mouse from the first finger itself.
#include "engine/render/SdlInputSource.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Camera.h"
#include "engine/render/Window.h"

namespace tw {
namespace {

// Drains SDL's event queue and appends at most one engine input event per SDL event to the
// caller's list, in arrival order. Poll feeds Translate, which keeps no state between events
// except a quit flag that stays set. Window events act at once instead: a resize updates Camera
// and then the callback, and F11 toggles fullscreen. Key names come out in lower case ("Left
// Shift" becomes "left shift"), so anything that compares them must use lower case too.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// SDL numbers the buttons left 1, middle 2, right 3, while the engine has right before middle.
// Buttons past those keep SDL's order counted from zero, so the first side button, SDL's 4,
// becomes 3.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return sdlButton - 1;
  }
}

}  // namespace

// Events are appended and `out` is not cleared, so emptying it between polls is up to the caller.
void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  // Without a window, mouse units count as pixels and the size comes from Camera, so events can
  // still be translated.
  const float ratio = window_ ? window_->pixelRatio() : 1.0f;
  const float height = window_ ? static_cast<float>(window_->pixelHeight()) : static_cast<float>(Camera::screenHeight());
  const float width = window_ ? static_cast<float>(window_->pixelWidth()) : static_cast<float>(Camera::screenWidth());
  // SDL counts y down from the top in screen coordinates, so y is scaled to pixels before it is
  // flipped. With ratio 2 and height 1440, a click at y 100 gives 1440 - 200 = 1240.
  auto mousePos = [&](int x, int y) { return glm::vec2(static_cast<float>(x) * ratio, height - static_cast<float>(y) * ratio); };
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
        // Camera gets the new size first, so an onResize handler that asks Camera already sees it.
        Camera::SetScreenSize(window_->pixelWidth(), window_->pixelHeight());
        if (onResize) onResize(window_->pixelWidth(), window_->pixelHeight());
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.push_back(InputEvent::Release());
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Held keys repeat in SDL; the game wants one press.
      if (e.key.repeat) break;
      // F11 is still passed on as a key event after the toggle.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && window_) window_->ToggleFullscreen();
      out.push_back(InputEvent::Key(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      out.push_back(InputEvent::Button(ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                       mousePos(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back(InputEvent::Pointer(mousePos(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped ("natural") wheel reports its values negated, so multiplying by -1 gives one
      // sign convention: a flipped y of -1 becomes 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.push_back(InputEvent::Wheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip}));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const InputEventType type = e.type == SDL_FINGERDOWN   ? InputEventType::TouchBegin
                                  : e.type == SDL_FINGERUP ? InputEventType::TouchEnd
                                                           : InputEventType::TouchMove;
      // Finger ids are 64-bit in SDL; the low bits are unique among live fingers.
      const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      // Touches are 0 to 1 from the top-left. In a 1280 × 720 drawable, (0.25, 0.25) becomes (320,
      // 540); clamping keeps a finger that slides past the edge inside the picture.
      const glm::vec2 pos{std::clamp(e.tfinger.x, 0.0f, 1.0f) * width, (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * height};
      out.push_back(InputEvent::Finger(type, id, pos));
      break;
    }
    default: break;
  }
}

}  // namespace tw
