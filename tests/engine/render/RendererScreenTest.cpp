// The renderer on a real display: a scene of primitives shows where it should, Chinese
// text becomes real glyphs, and copies of a model cost no extra draw calls. Every test
// skips when no window can be opened (no display).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Draws small scenes into one real window and checks either the pixels read back or the counters
// of the last frame. The window is opened once for the suite, while SetUp builds a new world,
// camera, light and renderer for each test. A test adds objects to the world, calls Render, and
// only then looks at ReadPixels or stats. Two tests drop the world and renderer and call SetUp
// themselves, so that scenes can be compared from an equal start.
constexpr Color kBackground{0.0f, 0.0f, 0.2f, 1.0f};

class RendererScreen : public ::testing::Test {
 protected:
  // The window is static because all tests share it. A failed opening is only recorded here, and
  // SetUp turns it into a skip with the reason.
  static void SetUpTestSuite() {
    std::string error;
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.vsync = false;
    window_ = Window::Open(o, &error).release();
    if (!window_) skipReason_ = new std::string("no display: " + error);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can use
  // renderer_ and world_ without checking them.
  void SetUp() override {
    if (!window_) GTEST_SKIP() << *skipReason_;
    world_ = std::make_unique<testing::TestWorld>();
    renderer_ = std::make_unique<Renderer>(*window_);
    ASSERT_TRUE(renderer_->ok());
    GameObject* cam = world_->Create("camera");
    auto* c = cam->AddComponent<Camera>();
    // Half the height of the view: 10 units from bottom to top. At 320 by 240 the width is 10 * 4
    // / 3, about 13.3 units.
    c->orthographicSize = 5;
    c->backgroundColor = kBackground;
    cam->transform()->SetPosition({0, 20, 0});
    // The camera looks straight down, so y cannot serve as its up direction. With z as up, the
    // screen shows the world's xz plane.
    cam->transform()->LookAt({0, 0, 0}, {0, 0, 1});
    GameObject* sun = world_->Create("sun");
    sun->transform()->SetEulerAngles({60, 20, 0});
    sun->AddComponent<Light>()->ambientColor = {0.5f, 0.5f, 0.5f, 1};
  }
  // The renderer goes before the world, the reverse of the order in which SetUp made them. The
  // window stays for the next test.
  void TearDown() override {
    renderer_.reset();
    world_.reset();
  }

  // The returned model lets a test tint it or add more primitives before the frame is drawn.
  Model* Box(glm::vec3 pos, Color c, float size = 1) {
    GameObject* g = world_->Create("box");
    g->transform()->SetPosition(pos);
    auto* m = g->AddComponent<Model>();
    Primitive p;
    p.scale = {size, size, size};
    p.color = c;
    m->primitives.push_back(p);
    return m;
  }
  struct Pixel {
    int r, g, b;
  };
  // Rows follow one another with four bytes to a pixel, the fourth being left out of the result.
  // At a width of 320, pixel (5, 5) starts at byte (5 * 320 + 5) * 4 = 6420. Nothing checks the
  // range, so x and y must lie inside the picture.
  Pixel At(const std::vector<uint8_t>& px, int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * renderer_->pixelWidth() + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // The background's blue of 0.2 becomes 0.2 * 255 = 51, in the middle of the accepted 41 to 59. A
  // change to kBackground needs a change here too.
  static bool IsBackground(Pixel p) { return p.r < 8 && p.g < 8 && p.b > 40 && p.b < 60; }

  static inline Window* window_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
  std::unique_ptr<testing::TestWorld> world_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererScreen, APrimitiveShowsInItsColourWhereItStands) {
  Box({0, 0, 0}, {1, 0, 0, 1}, 2);
  renderer_->Render();
  const auto px = renderer_->ReadPixels();
  const int w = renderer_->pixelWidth(), h = renderer_->pixelHeight();
  const Pixel centre = At(px, w / 2, h / 2);
  // The limits are loose because lighting changes the brightness of the pure red; only the hue has
  // to be clear.
  EXPECT_GT(centre.r, 100);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  EXPECT_TRUE(IsBackground(At(px, 5, 5)));
  int red = 0, background = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = At(px, x, y);
      // A comparison adds 0 or 1, so both sums are pixel counts.
      red += p.r > 100 && p.g < 40;
      background += IsBackground(p);
    }
  // A 2-unit box on a 10-unit-high view: about (2/10)² of the height squared.
  const double expected = (0.2 * h) * (0.2 * h);
  // At a pixel height of 240 the box covers about 48 * 48 = 2304 pixels, and the 35 percent
  // tolerance accepts roughly 1500 to 3110. A wrong scale or view size would fall outside that.
  EXPECT_NEAR(red, expected, expected * 0.35);
  EXPECT_GT(background, w * h / 2);
}

TEST_F(RendererScreen, TheTintRecoloursAModelAtRunTime) {
  Model* m = Box({0, 0, 0}, {1, 1, 1, 1}, 2);
  // The primitive itself is white, so a blue cast in the picture can only come from the tint.
  m->SetColor({0.2f, 0.4f, 1.0f, 1});
  renderer_->Render();
  const auto px = renderer_->ReadPixels();
  const Pixel c = At(px, renderer_->pixelWidth() / 2, renderer_->pixelHeight() / 2);
  EXPECT_GT(c.b, c.r + 60);
}

// The view spans x in [-6.7, 6.7] and z in [-5, 5]; the sun shines towards +z.
TEST_F(RendererScreen, ModelsOutsideTheViewCostNoInstance) {
  // The two expectations differ on purpose: instances counts what the view keeps, while triangles
  // also counts the shadow map. The box at x = 7.2 with size 2 reaches from 6.2 to 8.2, so it
  // crosses the right edge near 6.7 and has to be kept although its centre is outside.
  struct Case {
    const char* what;
    glm::vec3 at;
    float size;
    int instances;
    bool drawnAtAll;
  } cases[] = {
      {"in the middle", {0, 0, 0}, 1, 1, true},
      {"half over the right edge", {7.2f, 0, 0}, 2, 1, true},
      {"far to the right", {40, 0, 0}, 1, 0, false},
      {"far past the top edge", {0, 0, -60}, 1, 0, false},
      // Its shadow falls into the view, so it is drawn into the shadow map only.
      {"just off screen on the sun's side", {0, 1, -6}, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty world, otherwise the boxes of earlier cases would be counted
    // as well.
    renderer_.reset();
    world_.reset();
    SetUp();
    Box(c.at, {1, 0, 0, 1}, c.size);
    renderer_->Render();
    EXPECT_EQ(renderer_->stats().instances, c.instances);
    EXPECT_EQ(renderer_->stats().triangles > 0, c.drawnAtAll);
  }
  // The same far copy is drawn when culling is off, so the saving is the culling's.
  RenderSettings all = renderer_->settings();
  // The world still holds the last case's box, which counted 0 instances a moment ago. Only the
  // setting changes between the two frames.
  all.cullOutsideView = false;
  renderer_->SetSettings(all);
  renderer_->Render();
  EXPECT_EQ(renderer_->stats().instances, 1);
}

TEST_F(RendererScreen, ChineseGlyphsAreRealBitmapsNotBoxes) {
  Font* font = renderer_->font();
  // A null font must end the test here, as the lines below use the pointer.
  ASSERT_NE(font, nullptr) << "no CJK font";
  EXPECT_TRUE(font->HasGlyph(U'塔'));
  const auto ta = font->GlyphPixels(font->GetGlyph(U'塔', 32));
  const auto tuo = font->GlyphPixels(font->GetGlyph(U'拓', 32));
  // Counts the pixels covered by more than about half, so faint edges do not count as ink.
  auto inked = [](const std::vector<uint8_t>& v) {
    int n = 0;
    for (uint8_t b : v) n += b > 128;
    return n;
  };
  EXPECT_GT(inked(ta), 150);
  EXPECT_GT(inked(tuo), 150);
  EXPECT_NE(ta, tuo);
  // Rasterised at the size asked for: a bigger size is a bigger bitmap.
  const Glyph& big = font->GetGlyph(U'塔', 64);
  // Half as tall again is enough to pass, though the size doubles: if the small glyph were 30
  // high, the big one would need more than 45. That leaves room for rounding and margins.
  EXPECT_GT(big.h, font->GetGlyph(U'塔', 32).h * 3 / 2);
}

TEST_F(RendererScreen, ALabelChangesPixelsInsideItsRectOnly) {
  // This frame is drawn before the text pass is added, so the label is the one difference between
  // the two pictures.
  renderer_->Render();
  const auto before = renderer_->ReadPixels();
  renderer_->AddInterfacePass([](Renderer& r, OverlayBatch& b) {
    b.AddText(*r.font(), "拓土守塔", 20, 20, 32, {1, 1, 1, 1});
  });
  renderer_->Render();
  const auto after = renderer_->ReadPixels();
  const int w = renderer_->pixelWidth(), h = renderer_->pixelHeight();
  int inside = 0, outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      // Red and green are enough: the background has none of either, so white text raises both.
      const bool changed = before[i] != after[i] || before[i + 1] != after[i + 1];
      // Four characters at size 32 are given 34 pixels each, so the rectangle runs from x = 18 to
      // 155 and y = 18 to 67. The two pixels before 20 allow for soft edges.
      const bool inRect = x >= 18 && x < 20 + 4 * 34 && y >= 18 && y < 20 + 48;
      (inRect ? inside : outside) += changed;
    }
  EXPECT_GT(inside, 400);
  EXPECT_EQ(outside, 0);
}

TEST_F(RendererScreen, CopiesOfAModelCostNoExtraDrawCalls) {
  // Builds a whole new scene and returns its draw calls, leaving that scene's stats in renderer_.
  auto drawCalls = [&](int copies) {
    renderer_.reset();
    world_.reset();
    SetUp();
    for (int i = 0; i < copies; ++i) {
      // Columns of 25: copy 26 stands in column 1 of row 1, at x = -3.7 and z = -2.7. Even 500
      // copies only reach x = 3.2 and z = 2.7, so they all stay in view and culling cannot hide a
      // growing call count.
      Model* m = Box({static_cast<float>(i % 25) * 0.3f - 4, 0, static_cast<float>(i / 25) * 0.3f - 3}, {0, 1, 0, 1}, 0.2f);
      Primitive cone;
      cone.shape = PrimitiveShape::Cone;
      m->primitives.push_back(cone);
    }
    renderer_->Render();
    return renderer_->stats().drawCalls;
  };
  const int five = drawCalls(5);
  // The large scene has to come last, because the triangle check below reads the stats of the
  // latest frame.
  const int many = drawCalls(500);
  EXPECT_EQ(five, many);
  // The boxes alone give 12 triangles each, 6000 in all, so the cones must push the count above
  // that. It proves that the copies were really drawn.
  EXPECT_GT(renderer_->stats().triangles, 500 * 12);
}

// The wave the figures are for: 500 enemies, 100 towers, 300 shots with trails, range
// rings and flames. Logs draw calls, triangles and CPU time; the call count is a rule
// of the design (no growth with the count), the times are for reading.
TEST_F(RendererScreen, ABigWaveStaysWithinTheDrawCallBudget) {
  auto prim = [](PrimitiveShape s, glm::vec3 pos, glm::vec3 scale, Color c) {
    Primitive p;
    p.shape = s;
    p.position = pos;
    p.scale = scale;
    p.color = c;
    return p;
  };
  for (int i = 0; i < 500; ++i) {
    GameObject* g = world_->Create("enemy");
    // The grid spans x from -5 to 4.6 and z from -4 to 3.6, inside the view, so every enemy counts
    // towards the load.
    g->transform()->SetPosition({static_cast<float>(i % 25) * 0.4f - 5, 0, static_cast<float>(i / 25) * 0.4f - 4});
    g->AddComponent<Model>()->primitives = {prim(PrimitiveShape::Sphere, {0, 0.2f, 0}, {0.3f, 0.3f, 0.3f}, {1, 0, 0, 1}),
                                            prim(PrimitiveShape::Box, {0, 0.5f, 0}, {0.3f, 0.05f, 0.05f}, {0, 1, 0, 1}),
                                            prim(PrimitiveShape::Box, {0, 0.5f, 0}, {0.3f, 0.05f, 0.05f}, {1, 1, 1, 1})};
  }
  for (int i = 0; i < 100; ++i) {
    GameObject* g = world_->Create("tower");
    g->transform()->SetPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) - 5});
    g->AddComponent<Model>()->primitives = {
        prim(PrimitiveShape::Cylinder, {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f, 1}),
        prim(PrimitiveShape::Box, {0, 0.8f, 0}, {0.3f, 0.3f, 0.5f}, {0.4f, 0.3f, 0.2f, 1}),
        prim(PrimitiveShape::Cone, {0, 1.1f, 0}, {0.4f, 0.4f, 0.4f}, {0.8f, 0.2f, 0.2f, 1}),
        prim(PrimitiveShape::Wedge, {0, 0.1f, 0.4f}, {0.3f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f, 1})};
    // One tower in ten gets a ring, ten in all. Its points are local, so each ring lies around its
    // own tower.
    if (i % 10 == 0) {
      auto* ring = g->AddComponent<LineStrip>();
      ring->useWorldSpace = false;
      ring->MakeCircle(2, 48);
    }
  }
  for (int i = 0; i < 300; ++i) {
    GameObject* g = world_->Create("shot");
    g->transform()->SetPosition({static_cast<float>(i % 20) * 0.5f - 5, 1, static_cast<float>(i / 20) * 0.5f - 4});
    g->AddComponent<Model>()->primitives = {prim(PrimitiveShape::Sphere, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, {1, 1, 0, 1})};
    g->AddComponent<TrailRenderer>();
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* g = world_->Create("flame");
    g->transform()->SetPosition({static_cast<float>(i) * 0.5f - 5, 0.5f, 0});
    g->AddComponent<ParticleSystem>()->emissionRate = 30;
  }
  // Some game time passes first, so that the flames have particles when drawing starts.
  world_->Steps(10);
  // One frame is drawn before the clock starts, which keeps first-frame work out of the average.
  renderer_->Render();
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const int frames = 20;
  for (int i = 0; i < frames; ++i) {
    world_->Step(1.0f / 30.0f);
    renderer_->Render();
    // Finish is inside the timed loop, so the printed average covers GL work and simulation as
    // well as the renderer's own CPU time.
    renderer_->Finish();
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
  const RenderStats& s = renderer_->stats();
  std::printf("big wave at %dx%d: %d draw calls, %d triangles, %d instances, %d particles; drawing %.2f ms, "
              "interface %.2f ms (CPU); %.1f ms per frame with simulation and GL\n",
              renderer_->pixelWidth(), renderer_->pixelHeight(), s.drawCalls, s.triangles, s.instances, s.particles,
              s.drawingMs, s.interfaceMs, ms);
  EXPECT_LE(s.drawCalls, 60);
  // 1500 enemy parts, 400 tower parts and 300 shots make 2200 instances. Without this check, a
  // renderer that dropped objects could meet the draw call limit.
  EXPECT_GE(s.instances, 500 * 3 + 100 * 4 + 300);
}

}  // namespace
}  // namespace tw
