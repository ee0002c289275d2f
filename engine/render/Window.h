// Window: the SDL2 window with its OpenGL 3.3 core context (functions through libepoxy).
// Open() reports why it failed (no display, no GL) instead of crashing, so programs can
// print one clear line and tests can skip.
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace tw {

struct WindowOptions {
  std::string title = "拓土守塔 Tilewarden";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
};

class Window {
 public:
  // Null with `error` set when there is no display or no suitable GL context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  // Window size in screen coordinates, and the drawable size in pixels (they differ on
  // high-DPI screens; the renderer works in pixels).
  int width() const;
  int height() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Pixels per screen coordinate (2 on a doubled high-DPI screen).
  float pixelRatio() const;

  void SwapBuffers();
  void SetVSync(bool on);
  bool fullscreen() const { return fullscreen_; }
  void ToggleFullscreen();
  void SetTitle(const std::string& title);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool ownsVideo_ = false;
};

}  // namespace tw
