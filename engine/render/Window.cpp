// SDL video start-up, the GL context and the window's small controls.
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace tw {

// Brings up SDL video, a window and a GL context in that order, and hands them to a Window object
// only once all three exist. Each failure undoes the steps before it and returns null with the
// reason. Video is shut down again only if it was started here, which ownsVideo_ remembers for the
// destructor. The remaining methods are thin calls on the SDL window, with sizes asked from SDL
// each time rather than cached.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Without a display SDL's video start-up fails; that is the one message a player sees.
  const bool hadVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!hadVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL: ") + SDL_GetError());
  // With no display SDL falls back to its off-screen driver, which would run the game
  // unseen; only take that when asked for by name (SDL_VIDEODRIVER).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The name check ignores case, so asking for "DUMMY" accepts "dummy". An unset variable counts
  // as not asked.
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    if (!hadVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::string("SDL: only the ") + driver + " video driver is available");
  }

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // High-DPI drawing lets the drawable be larger than the window: 1280 units wide may be 2560
  // pixels.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!w) {
    // The message is copied before the clean-up, whose own SDL calls could replace it.
    std::string why = std::string("SDL: ") + SDL_GetError();
    if (!hadVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    std::string why = std::string("no OpenGL 3.3 core context (SDL: ") + SDL_GetError() + ")";
    SDL_DestroyWindow(w);
    if (!hadVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  // The constructor is private, so std::make_unique could not call it. From here on the object's
  // destructor does the clean-up.
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  win->ownsVideo_ = !hadVideo;
  // The swap interval belongs to the current context, and creating the context has just made it
  // current.
  win->SetVSync(options.vsync);
  Log::Info(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return win;
}

Window::~Window() {
  // Reverse order of creation: the context goes before its window, and video last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}
float Window::pixelRatio() const {
  const int w = width();
  // A width of 0 gives 1 instead of dividing by zero; otherwise 2560 pixels over 1280 units give
  // 2.
  return w > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(w) : 1.0f;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetVSync(bool on) {
  // Adaptive first (tears rather than stalls on a late frame), then plain vsync.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  // Reached when vsync is off or when the driver refuses the adaptive interval.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  // The desktop kind of fullscreen keeps the display's current mode and stretches the window over
  // it, so the drawable size may change.
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace tw
