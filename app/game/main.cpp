// tilewarden: the game in a window. Options are for tools and screen tests; a player
// needs none. Without a display it says so in one line and exits 1.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/game/DemoScene.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Window.h"
#include "game/GameComponents.h"
#include "game/players/Player.h"
#include "game/players/PlayerTurn.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/ProfileFiles.h"

#include <SDL2/SDL.h>

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident memory in MB, from the kernel's own count.
double PeakMemoryMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  int cw = 0, ch = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &cw, &x, &ch, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (cw < 64 || ch < 64 || cw > 16384 || ch > 16384) return false;
  w = cw;
  h = ch;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"拓土守塔 Tilewarden"};
  std::string profile, player, screenshot, size, contentDir;
  uint64_t seed = 0;
  bool haveSeed = false;
  double after = 0;
  bool stats = false;
  bool demo = false;
  app.add_option("--profile", profile, "Profile database to use instead of the default");
  app.add_option("--seed", seed, "Seed of the run's random stream")->each([&](const std::string&) { haveSeed = true; });
  app.add_option("--player", player, "Player name");
  auto* shotOpt = app.add_option("--screenshot", screenshot, "Write a PNG of the frame and exit");
  app.add_option("--after", after, "Seconds of game time before the screenshot")->needs(shotOpt)->check(CLI::NonNegativeNumber);
  app.add_option("--size", size, "Window size WxH");
  app.add_option("--content", contentDir, "Content folder");
  app.add_flag("--demo", demo, "Show the built-in demo scene instead of the game");
  app.add_flag("--stats", stats, "Print draw calls and frame times once a second");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  tw::WindowOptions wo;
  if (!size.empty() && !ParseSize(size, wo.width, wo.height)) {
    std::fprintf(stderr, "tilewarden: --size wants WIDTHxHEIGHT (64 to 16384 each), got \"%s\"\n", size.c_str());
    return 2;
  }
  const bool shotMode = !screenshot.empty();
  wo.vsync = !shotMode;

  // A screenshot run leaves the player's own profile alone unless told which to use.
  if (!shotMode || !profile.empty())
    tw::Prefs::Use(tw::OpenProfileStore(tw::ProfilePath(profile.empty() ? std::nullopt : std::optional(profile))));
  // The window keeps the size the player last gave it, unless --size says otherwise.
  if (size.empty()) {
    wo.width = std::max(320, tw::Prefs::GetInt("WindowWidth", wo.width));
    wo.height = std::max(240, tw::Prefs::GetInt("WindowHeight", wo.height));
  }
  // A sim player may play the run on screen (tools, screen tests, demos).
  std::unique_ptr<tw::Player> bot;
  if (!player.empty()) {
    bot = tw::Player::Make(player);
    if (!bot) {
      std::fprintf(stderr, "tilewarden: unknown player \"%s\"\n", player.c_str());
      return 2;
    }
  }

  std::string error;
  std::unique_ptr<tw::Window> window = tw::Window::Open(wo, &error);
  if (!window) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && error.rfind("SDL:", 0) == 0)
      std::fprintf(stderr, "tilewarden: no display available (%s); set DISPLAY or run under xvfb-run\n",
                   error.c_str());
    else
      std::fprintf(stderr, "tilewarden: cannot open the game window (%s)\n", error.c_str());
    return 1;
  }
  tw::Camera::SetScreenSize(window->pixelWidth(), window->pixelHeight());

  // Made after the window so that it goes first: the renderer's GL objects need the
  // window's context while they are deleted.
  tw::Runtime runtime;
  tw::Random::InitState(haveSeed ? seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count()));
  tw::RegisterAllComponents();

  tw::SdlInputSource source(window.get());
  source.onResize = [&](int, int) {
    if (!window->fullscreen()) {
      tw::Prefs::SetInt("WindowWidth", window->width());
      tw::Prefs::SetInt("WindowHeight", window->height());
    }
  };
  runtime.AddOwnedSystem(std::make_unique<tw::InputSystem>(&source));
  runtime.AddOwnedSystem(std::make_unique<tw::PhysicsWorld>());
  const bool pollHere = false;
  // After the input, so that buttons see this frame's presses.
  runtime.AddOwnedSystem(std::make_unique<tw::UiSystem>());

  auto* renderer = runtime.AddOwnedSystem(std::make_unique<tw::Renderer>(*window));
  if (!renderer->ok()) {
    std::fprintf(stderr, "tilewarden: the renderer could not start (see the lines above)\n");
    return 1;
  }

  bool gameScene = false;
  tw::ContentLibrary library;
  const tw::ContentRoot root = tw::FindContentRoot(contentDir.empty() ? std::nullopt : std::optional(contentDir), argv[0]);
  if (!demo && root && std::filesystem::exists(root.path / "scenes" / "GameScene.json") && library.Open(root.path)) {
    library.InstallSceneBuilder(runtime);
    gameScene = runtime.LoadSceneNow("GameScene");
  }
  if (!gameScene) {
    tw::BuildDemoScene(runtime.activeScene());
    tw::AddDemoInterface(*renderer);
  }

  std::vector<tw::InputEvent> drained;
  auto last = Clock::now();
  auto statsStart = last;
  int statsFrames = 0;
  // In screenshot mode game time advances in even steps, so a shot after S seconds
  // shows the same moment on every machine.
  const float shotStep = 1.0f / 30.0f;
  while (!source.quitRequested()) {
    if (pollHere) {
      drained.clear();
      source.Poll(drained);
    }
    const auto now = Clock::now();
    float dt = shotMode ? shotStep : std::chrono::duration<float>(now - last).count();
    last = now;
    const auto t0 = Clock::now();
    if (bot) tw::PlayerTurn(*bot);
    runtime.Frame(dt);
    tw::RenderStats& s = renderer->mutableStats();
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    s.simulationMs = std::max(0.0, total - s.drawingMs - s.interfaceMs);

    if (shotMode) {
      // Game time may stand still (a paused scene): real stepping ends it all the same.
      if (tw::Time::time >= after || tw::Time::unscaledTime >= after + 30.0) {
        const bool saved = renderer->SaveScreenshot(screenshot);
        std::printf("tilewarden: %d draw calls, %d triangles, %d instances, %d particles; peak memory %.0f MB\n",
                    s.drawCalls, s.triangles, s.instances, s.particles, PeakMemoryMb());
        return saved ? 0 : 1;
      }
    }
    window->SwapBuffers();

    ++statsFrames;
    const double sinceStats = std::chrono::duration<double>(Clock::now() - statsStart).count();
    if (stats && sinceStats >= 1.0) {
      std::printf("frame: %d draw calls, %d triangles, %d instances, %d particles; simulation %.2f ms, drawing %.2f ms, "
                  "interface %.2f ms; %.1f fps; peak memory %.0f MB\n",
                  s.drawCalls, s.triangles, s.instances, s.particles, s.simulationMs, s.drawingMs, s.interfaceMs,
                  statsFrames / sinceStats, PeakMemoryMb());
      std::fflush(stdout);
      statsStart = Clock::now();
      statsFrames = 0;
    }
  }
  return 0;
}
