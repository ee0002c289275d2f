// The game scene in a late wave at 1280 x 720: 500 enemies walking with their health
// bars, 100 towers and 300 shots, all copies of the real templates. Each benchmark
// reports per frame the draw calls, triangles, the CPU time of simulation, drawing and
// interface, and frames per second; the program ends with the peak memory.
//
// "Model bars" is the game as shipped; "interface bars" builds the same bars from
// engine/ui images on a world-space canvas per enemy instead, to compare the two.
// "Savings" takes turns between the renderer's settings and each of them undone (and
// all undone, "before"), a few frames each, so a shared machine's load falls on all alike.
// With TW_BENCH_SCREENSHOT=PREFIX it first writes PREFIX-game.png and PREFIX-before.png
// of the scene, to compare how the savings look.
// Needs a display (run under xvfb-run): without one it prints a note and exits 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInputSource.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBar.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/towers/Projectile.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 500;
constexpr int kTowers = 100;
constexpr int kShots = 300;
// Game time per frame, as the screenshot mode steps it.
constexpr float kFrameStep = 1.0f / 30.0f;

double PeakMemoryMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  // The line holds the peak resident size in kB. stod skips the blanks before the number and stops
  // at the unit, so 204800 kB gives 200. Without such a line the result is 0.
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Templates are dealt out in turn by index, so 500 enemies give each of these 18 kinds 27 or 28
// copies.
const char* const kEnemyTemplates[] = {
    "templates/enemies/level1Enemy.json",  "templates/enemies/level3Enemy.json",  "templates/enemies/level5Enemy.json",
    "templates/enemies/level7Enemy.json",  "templates/enemies/level9Enemy.json",  "templates/enemies/level12Enemy.json",
    "templates/enemies/level16Enemy.json", "templates/enemies/level18Enemy.json", "templates/enemies/level20Enemy.json",
    "templates/enemies/level21Enemy.json", "templates/enemies/level23Enemy.json", "templates/enemies/level26Enemy.json",
    "templates/enemies/level28Enemy.json", "templates/enemies/level30Enemy.json", "templates/enemies/level32Enemy.json",
    "templates/enemies/level36Enemy.json", "templates/enemies/level38Enemy.json", "templates/enemies/level40Enemy.json"};
const char* const kTowerTemplates[] = {
    "templates/towers/Crossbow.json",    "templates/towers/Morter.json",   "templates/towers/TeslaCoil.json",
    "templates/towers/FlameThrower.json", "templates/towers/Frost.json",    "templates/towers/PoisonSprayer.json",
    "templates/towers/Shredder.json",    "templates/towers/Obelisk.json",  "templates/towers/ParticleCannon.json",
    "templates/towers/Lookout.json"};
const char* const kShotTemplates[] = {"templates/shots/bolt.json", "templates/shots/bullet.json",
                                      "templates/shots/shell.json", "templates/shots/poisonGlob.json",
                                      "templates/shots/snowflake.json"};

// One window, runtime and scene for every benchmark of the run.
struct Stage {
  // Members are destroyed in reverse order, so the runtime goes before the library, input and
  // window that its systems were given.
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlInputSource> input;
  std::unique_ptr<ContentLibrary> library;
  std::unique_ptr<Runtime> runtime;
  // Owned by the runtime, like the objects below. A Ref tests false once its object is gone, so
  // users check it before use.
  Renderer* renderer = nullptr;
  std::vector<Ref<Enemy>> enemies;
  std::vector<Ref<GameObject>> shots;
  std::vector<Ref<GameObject>> interfaceBars;
  std::vector<Waypoint*> path;
  // These values stay in force if the scene has no main camera.
  glm::vec3 centre{0, 0, 0};
  float reach = 10;
  std::string error;

  // Returns false with the reason in error, which main prints. The order matters: the window comes
  // before the systems built on it, components are registered before content is loaded, and the
  // scene stands before anything is placed in it.
  bool Open() {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    // With vsync on, frame times would show the display's refresh rate rather than the work done.
    o.vsync = false;
    window = Window::Open(o, &error);
    if (!window) return false;
    Camera::SetScreenSize(window->pixelWidth(), window->pixelHeight());
    runtime = std::make_unique<Runtime>();
    // A fixed seed, so that runs start from the same random sequence.
    Random::InitState(3);
    RegisterAllComponents();
    input = std::make_unique<SdlInputSource>(window.get());
    runtime->AddOwnedSystem(std::make_unique<InputSystem>(input.get()));
    runtime->AddOwnedSystem(std::make_unique<PhysicsWorld>());
    runtime->AddOwnedSystem(std::make_unique<UiSystem>());
    renderer = runtime->AddOwnedSystem(std::make_unique<Renderer>(*window));
    if (!renderer->ok()) {
      error = "the renderer could not start";
      return false;
    }
    library = std::make_unique<ContentLibrary>();
    const ContentRoot root = FindContentRoot((std::filesystem::path(TW_SOURCE_DIR) / "content").string(), nullptr);
    if (!root || !library->Open(root.path)) {
      error = "no content";
      return false;
    }
    library->InstallSceneBuilder(*runtime);
    if (!runtime->LoadSceneNow("GameScene")) {
      error = "GameScene did not load";
      return false;
    }
    // Runs the loaded scene for one frame before its camera is looked up.
    runtime->Frame(kFrameStep);
    // Each step feeds the next: the view gives centre and reach, the path is laid from those, and
    // the enemies are spread along the path.
    FrameTheView();
    BuildPath();
    SpawnEnemies();
    PlaceTowers();
    // Warms up the filled scene, so its first frames don't count in any measurement.
    for (int i = 0; i < 5; ++i) Frame();
    return true;
  }

  // The ground the camera sees: everything is laid out there, so all of it is drawn.
  void FrameTheView() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay({640.0f, 360.0f, 0.0f});
    // Follows the ray through the middle of the screen down to height 0. From height 10 with a y
    // direction of -0.5 the distance is 20. A nearly level ray would meet the ground far off or
    // not at all, so the centre is left alone.
    if (std::fabs(ray.direction.y) > 1e-4f) centre = ray.GetPoint(-ray.origin.y / ray.direction.y);
    centre.y = 0;
    // Stays at 80 percent of the camera's size to keep clear of the edge, but never below 4.
    // Segment lengths depend on it, and SpawnEnemies divides by those.
    reach = std::max(4.0f, cam->orthographicSize * 0.8f);
  }

  Waypoint* MakeWaypoint(const glm::vec3& at) {
    GameObject* g = runtime->activeScene().CreateObject("bench waypoint");
    g->transform()->SetPosition(at);
    auto* w = g->AddComponent<Waypoint>();
    // Links the new waypoint to the last one in both directions, so the order of calls is the
    // order of the path.
    if (!path.empty()) {
      path.back()->SetNextWaypoint(w);
      w->AddPreviousWaypoint(path.back());
    }
    path.push_back(w);
    return w;
  }

  // A serpentine over the visible ground, then a long leg away, so nobody arrives.
  void BuildPath() {
    const int rows = 12;
    for (int r = 0; r < rows; ++r) {
      // Dividing by rows - 1 puts the first and last row right on the edges. With a reach of 10, z
      // runs from -10 to 10 around the centre in steps of about 1.82.
      const float z = centre.z - reach + 2.0f * reach * static_cast<float>(r) / (rows - 1);
      // Even rows run from low to high x and odd rows back, so each row starts on the side where
      // the one before ended.
      const float a = r % 2 == 0 ? -reach : reach;
      MakeWaypoint({centre.x + a, 0, z});
      MakeWaypoint({centre.x - a, 0, z});
    }
    MakeWaypoint({centre.x + 400, 0, centre.z + reach});
  }

  void SpawnEnemies() {
    // Spread evenly along the serpentine (its rows only, not the final leg).
    std::vector<float> lengths;
    float total = 0;
    // The path has 25 waypoints and so 24 segments; stopping two short of the end leaves out the
    // last, long one.
    for (size_t i = 0; i + 2 < path.size(); ++i) {
      lengths.push_back(glm::distance(path[i]->transform()->position(), path[i + 1]->transform()->position()));
      total += lengths.back();
    }
    for (int i = 0; i < kEnemies; ++i) {
      // Enemies stand total / 500 apart. With a reach of 10 the rows add up to 240 and the links
      // between them to 20, so that is 0.52 units.
      float along = total * static_cast<float>(i) / kEnemies;
      size_t seg = 0;
      while (seg + 1 < lengths.size() && along > lengths[seg]) along -= lengths[seg++];
      const glm::vec3 a = path[seg]->transform()->position(), b = path[seg + 1]->transform()->position();
      // What is left of along after the whole segments were taken off, as a share of this segment,
      // gives the place between its two ends.
      const glm::vec3 at = a + (b - a) * (along / lengths[seg]);
      const GameObject* original = library->GetTemplate(kEnemyTemplates[i % std::size(kEnemyTemplates)]);
      // A template that is missing or has no Enemy is passed over, so there may be fewer than
      // kEnemies.
      if (!original) continue;
      GameObject* g = Instantiate(original, at, glm::quat(1, 0, 0, 0));
      auto* e = g->GetComponent<Enemy>();
      if (!e) continue;
      // Tough enough that the towers' shots never end the wave mid-measurement.
      e->baseHealth *= 1000;
      // Called only after baseHealth has been raised.
      e->SetStats();
      // Sends the enemy to the end of the segment it stands on, not back to the start of the path.
      e->SetFirstSpawnPoint(path[seg + 1]);
      enemies.push_back(e);
    }
  }

  void PlaceTowers() {
    const int side = 10;
    for (int i = 0; i < kTowers; ++i) {
      // Towers stand in the middle of the cells of a 10 x 10 grid: with a reach of 10, at -9, -7
      // and so on up to 9 from the centre. As there are ten templates, each column holds a single
      // kind.
      const float x = centre.x - reach + 2.0f * reach * (static_cast<float>(i % side) + 0.5f) / side;
      const float z = centre.z - reach + 2.0f * reach * (static_cast<float>(i / side) + 0.5f) / side;
      const GameObject* original = library->GetTemplate(kTowerTemplates[i % std::size(kTowerTemplates)]);
      if (original) Instantiate(original, {x, 0.0f, z + 0.6f}, glm::quat(1, 0, 0, 0));
    }
  }

  // Keeps the shots in flight at kShots: each one aims at an enemy and is replaced once
  // it has landed, as a busy wave keeps them coming.
  void TopUpShots() {
    // Shots that have landed leave an empty Ref behind, and these go first so that the size is the
    // number still in flight.
    std::erase_if(shots, [](const Ref<GameObject>& s) { return !s; });
    int next = static_cast<int>(shots.size());
    while (static_cast<int>(shots.size()) < kShots && !enemies.empty()) {
      // Steps of 7 share no factor with 500, so with all enemies present a full refill of 300
      // shots picks 300 different targets. For example, next = 72 gives 504 % 500 = 4.
      Enemy* target = enemies[static_cast<size_t>(next * 7) % enemies.size()].Get();
      const GameObject* original = library->GetTemplate(kShotTemplates[next % std::size(kShotTemplates)]);
      // Moves on before the check below, so a dead target or missing template is skipped instead
      // of being tried again.
      ++next;
      if (!target || !original) continue;
      const glm::vec3 from = target->transform()->position() + glm::vec3(3.0f, 2.0f, 0.0f);
      GameObject* g = Instantiate(original, from, glm::quat(1, 0, 0, 0));
      if (auto* p = g->GetComponent<Projectile>())
        p->SetStats(TowerType::Crossbow, target->gameObject(), 2.0f, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0);
      shots.push_back(g);
    }
  }

  // The same bars as interface elements: a world-space canvas per enemy with a frame,
  // the trailing segment and the three layers, mirrored from the HealthBar's numbers.
  void UseInterfaceBars(bool on) {
    // Only one kind of bar is shown at a time: the models are switched off while the interface
    // bars stand, and on again afterwards.
    for (Ref<Enemy>& r : enemies) {
      Enemy* e = r.Get();
      if (!e) continue;
      if (HealthBar* bar = e->healthBar.Get())
        if (Model* m = bar->barModel.Get()) m->SetEnabled(!on);
    }
    // Bars from an earlier call always go first, so calling this twice doesn't stack them.
    for (Ref<GameObject>& g : interfaceBars)
      if (GameObject* o = g.Get()) Destroy(o);
    interfaceBars.clear();
    if (!on) return;
    for (Ref<Enemy>& r : enemies) {
      Enemy* e = r.Get();
      HealthBar* bar = e ? e->healthBar.Get() : nullptr;
      if (!bar) continue;
      // A child of the health bar's transform, so it moves along with the enemy.
      GameObject* root = runtime->activeScene().CreateObject("interface bar", bar->transform());
      root->transform()->SetLocalPosition({0, 0, 0});
      root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
      root->AddComponent<UIRect>()->sizeDelta = {60, 10};
      // 20 canvas units stand for one unit of the bar's own measure, so a part 1.5 wide becomes
      // 30.
      const float unit = 60.0f / 3.0f;
      auto part = [&](const char* name, Color c, float x, float w) {
        GameObject* g = runtime->activeScene().CreateObject(name, root->transform());
        auto* img = g->AddComponent<Image>();
        img->color = c;
        // These images are only for show and should not catch the pointer.
        img->raycastTarget = false;
        img->SetSize({w * unit, 6});
        img->rect()->anchoredPosition = {x * unit, 0};
      };
      const float s = bar->frameScale.x;
      part("frame", {0.06f, 0.08f, 0.1f, 1}, 0, bar->frameSize.x * s + 0.1f);
      // Widths are read once, here. The bars don't shrink when an enemy is hit later, so they
      // carry the drawing cost but not the cost of updates.
      part("dmg", {0.95f, 0.95f, 0.94f, 1}, 0, bar->dmg * s);
      part("health", {0.9f, 0.28f, 0.24f, 1}, 0, bar->health * s);
      part("armor", {0.89f, 0.64f, 0.21f, 1}, 0, bar->armor * s);
      part("shield", {0.29f, 0.65f, 1.0f, 1}, 0, bar->shield * s);
      interfaceBars.push_back(root);
    }
  }

  struct Figures {
    double simulationMs = 0, drawingMs = 0, interfaceMs = 0, frameMs = 0;
    int drawCalls = 0, triangles = 0, instances = 0;
  };

  Figures Frame() {
    // New shots are made before the clock starts, so creating them doesn't count towards the
    // frame.
    TopUpShots();
    const auto t0 = Clock::now();
    runtime->Frame(kFrameStep);
    RenderStats& s = renderer->mutableStats();
    // Taken before the swap, so this covers only the runtime's frame; the total below also takes
    // in the swap and Finish.
    const double cpu = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    window->SwapBuffers();
    renderer->Finish();
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Figures f;
    // Simulation is what remains of the frame: 10 ms with 4 of drawing and 1 of interface leaves
    // 5. The parts come from the renderer's own clock readings, so the difference is kept from
    // going below zero.
    f.simulationMs = std::max(0.0, cpu - s.drawingMs - s.interfaceMs);
    f.drawingMs = s.drawingMs;
    f.interfaceMs = s.interfaceMs;
    f.frameMs = total;
    f.drawCalls = s.drawCalls;
    f.triangles = s.triangles;
    f.instances = s.instances;
    return f;
  }
};

// Benchmark functions receive nothing but their state, so they reach the stage through this. It
// points at a local of main, which sets it before any benchmark runs.
Stage* gStage = nullptr;

void RunFrames(benchmark::State& state, bool interfaceBars) {
  Stage& st = *gStage;
  st.UseInterfaceBars(interfaceBars);
  // Changing the bars creates or destroys many objects; these unmeasured frames let that settle.
  for (int i = 0; i < 3; ++i) st.Frame();
  Stage::Figures sum;
  int frames = 0, maxDraws = 0;
  for (auto _ : state) {
    const Stage::Figures f = st.Frame();
    sum.simulationMs += f.simulationMs;
    sum.drawingMs += f.drawingMs;
    sum.interfaceMs += f.interfaceMs;
    sum.frameMs += f.frameMs;
    sum.triangles += f.triangles;
    sum.instances += f.instances;
    // Draw calls are reported as the highest of any frame, unlike the averages of the other
    // figures.
    maxDraws = std::max(maxDraws, f.drawCalls);
    ++frames;
  }
  // The stage is shared, so the model bars must be back before the next benchmark uses it.
  st.UseInterfaceBars(false);
  const double n = std::max(frames, 1);
  int alive = 0;
  for (const Ref<Enemy>& e : st.enemies) alive += e ? 1 : 0;
  state.counters["draw_calls"] = maxDraws;
  state.counters["triangles"] = sum.triangles / n;
  state.counters["instances"] = sum.instances / n;
  state.counters["simulation_ms"] = sum.simulationMs / n;
  state.counters["drawing_ms"] = sum.drawingMs / n;
  state.counters["interface_ms"] = sum.interfaceMs / n;
  // Comes from the summed frame time, not from an average of each frame's rate: 120 frames in 2400
  // ms are 50 a second.
  state.counters["fps"] = 1000.0 * n / std::max(sum.frameMs, 1e-9);
  state.counters["enemies"] = alive;
  state.counters["shots"] = static_cast<double>(st.shots.size());
}

void BM_Savings(benchmark::State& state) {
  Stage& st = *gStage;
  const RenderSettings game = st.renderer->settings();
  struct Variant {
    const char* name;
    RenderSettings settings;
    double frameMs = 0, drawingMs = 0;
    int frames = 0, triangles = 0;
  };
  std::vector<Variant> variants{{"game", game}};
  // Each variant starts from a fresh copy of the game's settings, so it differs from the game by
  // its own change alone.
  auto undo = [&](const char* name, auto change) {
    RenderSettings s = game;
    change(s);
    variants.push_back({name, s});
  };
  undo("no_cull", [](RenderSettings& s) { s.cullOutsideView = false; });
  undo("loose_shadow_box", [](RenderSettings& s) { s.fitShadowToView = false; });
  undo("shadow_2048", [](RenderSettings& s) { s.shadowMapSize = 2048; });
  undo("four_taps", [](RenderSettings& s) { s.softShadows = true; });
  undo("shadow_all_faces", [](RenderSettings& s) { s.shadowBackFacesOnly = false; });
  undo("more_facets", [](RenderSettings& s) { s.fewestFacets = false; });
  undo("part_detail", [](RenderSettings& s) { s.wholeModelDetail = false; });
  undo("shadow_same_frame", [](RenderSettings& s) { s.shadowFromLastFrame = false; });
  undo("before", [](RenderSettings& s) {
    s.cullOutsideView = false;
    s.fitShadowToView = false;
    s.shadowMapSize = 2048;
    s.softShadows = true;
    s.shadowBackFacesOnly = false;
    s.fewestFacets = false;
    s.wholeModelDetail = false;
    s.shadowFromLastFrame = false;
  });
  constexpr int kFramesEach = 3;
  for (auto _ : state) {
    // One pass draws 4 frames for each of the 10 variants, 40 in all. The time the library prints
    // is for such a pass, so compare the counters instead. Eight passes give 24 measured frames
    // per variant.
    for (Variant& v : variants) {
      st.renderer->SetSettings(v.settings);
      st.Frame();  // settles a resized shadow map
      for (int i = 0; i < kFramesEach; ++i) {
        const Stage::Figures f = st.Frame();
        v.frameMs += f.frameMs;
        v.drawingMs += f.drawingMs;
        // Keeps the last frame's count, not a sum, so it is not divided below.
        v.triangles = f.triangles;
        ++v.frames;
      }
    }
  }
  // Later benchmarks draw with the same renderer and expect the game's settings.
  st.renderer->SetSettings(game);
  for (const Variant& v : variants) {
    const double n = std::max(v.frames, 1);
    state.counters[std::string("fps_") + v.name] = 1000.0 * n / std::max(v.frameMs, 1e-9);
    state.counters[std::string("drawing_ms_") + v.name] = v.drawingMs / n;
    state.counters[std::string("triangles_") + v.name] = v.triangles;
  }
}

void BM_LateWaveModelBars(benchmark::State& state) { RunFrames(state, false); }
void BM_LateWaveInterfaceBars(benchmark::State& state) { RunFrames(state, true); }

// A fixed count of 120 frames is 4 s of game time, so both kinds of bar are measured over equally
// long stretches. The wave is not reset between them.
BENCHMARK(BM_LateWaveModelBars)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_LateWaveInterfaceBars)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Savings)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tw::Stage stage;
  if (!stage.Open()) {
    std::printf("bench_render: skipped, %s (run it under xvfb-run)\n", stage.error.c_str());
    // Success, so that a machine without a display doesn't count as a failure.
    return 0;
  }
  tw::gStage = &stage;
  if (const char* prefix = std::getenv("TW_BENCH_SCREENSHOT")) {
    const tw::RenderSettings game = stage.renderer->settings();
    // Begins with default settings and changes the same eight fields as "before" in BM_Savings;
    // the two lists must be kept alike for the picture to show what is measured there.
    tw::RenderSettings before;
    before.cullOutsideView = false;
    before.fitShadowToView = false;
    before.shadowMapSize = 2048;
    before.softShadows = true;
    before.shadowBackFacesOnly = false;
    before.fewestFacets = false;
    before.wholeModelDetail = false;
    before.shadowFromLastFrame = false;
    for (const auto& [name, settings] : {std::pair{"game", game}, std::pair{"before", before}}) {
      stage.renderer->SetSettings(settings);
      // The settings show only in a frame drawn after they are set. It also moves the game on, so
      // the two pictures are one step of 1/30 s apart.
      stage.Frame();
      stage.renderer->SaveScreenshot(std::string(prefix) + "-" + name + ".png");
    }
    stage.renderer->SetSettings(game);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Read last, so that the peak takes in loading, screenshots and all benchmarks.
  std::printf("bench_render: peak memory %.0f MB\n", tw::PeakMemoryMb());
  tw::gStage = nullptr;
  return 0;
}
