// The game scene on a real display, played for a few seconds of a run by the tiles
// player: the map fills the middle of the screen, the wave's enemies are drawn with
// their health bars, and the HUD's Chinese labels are real glyphs. Pixel statistics and
// known regions only, never exact images. Skips when no window can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/Utf8.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBar.h"
#include "game/enemies/SpawnManager.h"
#include "game/players/Player.h"
#include "game/players/PlayerTurn.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
  int r, g, b;
};

class GameSceneScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    window_ = Window::Open(o, &error).release();
    if (!window_) skipReason_ = new std::string("no display: " + error);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << *skipReason_;
    world_ = std::make_unique<TestWorld>(3);
    Camera::SetScreenSize(window_->pixelWidth(), window_->pixelHeight());
    RegisterAllComponents();
    world_->LoadContent(TestWorld::SourcePath("content"));
    renderer_ = world_->runtime().AddOwnedSystem(std::make_unique<Renderer>(*window_));
    ASSERT_TRUE(renderer_->ok());
    ASSERT_TRUE(world_->LoadScene("GameScene"));
    player_ = Player::Make("tiles");
    ASSERT_NE(player_, nullptr);
  }
  void TearDown() override { world_.reset(); }

  // Plays the run as the game on screen does, a frame at a time.
  void Play(float seconds) {
    const float step = 1.0f / 30.0f;
    for (float t = 0; t < seconds; t += step) {
      PlayerTurn(*player_);
      world_->Step(step);
    }
    pixels_ = renderer_->ReadPixels();
  }

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * renderer_->pixelWidth() + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Pixels of the rect (top-left origin) for which `test` holds.
  template <class F>
  int Count(int x0, int y0, int w, int h, F test) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(renderer_->pixelHeight(), y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(renderer_->pixelWidth(), x0 + w); ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  Rgb Background() const {
    const Camera* cam = Camera::main();
    const Color c = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
  }

  static inline Window* window_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
  std::unique_ptr<TestWorld> world_;
  Renderer* renderer_ = nullptr;
  std::unique_ptr<Player> player_;
  std::vector<uint8_t> pixels_;
};

TEST_F(GameSceneScreen, MapFillsTheMiddleAndTheWaveShowsItsEnemiesWithBars) {
  Play(8.0f);
  const int w = renderer_->pixelWidth(), h = renderer_->pixelHeight();
  const Rgb background = Background();

  // The middle fifth of the screen is map, not the void around it.
  const int mw = w / 5, mh = h / 5;
  const int map = Count(w / 2 - mw / 2, h / 2 - mh / 2, mw, mh, [&](Rgb p) { return !Near(p, background, 6); });
  EXPECT_GT(map, mw * mh * 8 / 10) << "the middle of the screen is mostly background";
  // And the picture is not one flat colour: terraces, path and tower differ.
  const int greenish = Count(0, 0, w, h, [](Rgb p) { return p.g > p.r + 30 && p.g > p.b + 30; });
  const int sandy = Count(0, 0, w, h, [](Rgb p) { return p.r > 150 && p.g > 110 && p.b < 140 && p.r > p.b + 40; });
  EXPECT_GT(greenish, w * h / 20);
  EXPECT_GT(sandy, w * h / 200) << "no path on screen";

  // A wave runs, and every enemy on screen carries a bar whose health segment is drawn
  // unlit, so in exactly its authored colour.
  SpawnManager* director = SpawnManager::instance.Get();
  ASSERT_NE(director, nullptr);
  int enemies = 0;
  for (const Ref<Enemy>& e : director->currentEnemies.Snapshot()) enemies += e ? 1 : 0;
  ASSERT_GT(enemies, 0) << "no wave after 8 s of the tiles player";
  Enemy* first = nullptr;
  for (const Ref<Enemy>& e : director->currentEnemies.Snapshot())
    if (e && e->healthBar) first = e.Get();
  ASSERT_NE(first, nullptr) << "enemies have no health bar";
  HealthBar* bar = first->healthBar.Get();
  ASSERT_TRUE(bar->barModel);
  const Color hc = bar->barModel->primitives[static_cast<size_t>(BarPart::Health)].color;
  const Rgb health{static_cast<int>(hc.r * 255 + 0.5f), static_cast<int>(hc.g * 255 + 0.5f),
                   static_cast<int>(hc.b * 255 + 0.5f)};
  glm::vec2 at;
  ASSERT_TRUE(renderer_->WorldToScreen(bar->transform()->position(), at));
  const int near = Count(static_cast<int>(at.x) - 30, static_cast<int>(at.y) - 12, 60, 24,
                         [&](Rgb p) { return Near(p, health, 3); });
  EXPECT_GT(near, 4) << "no health segment drawn at the enemy's bar (" << at.x << ", " << at.y << ")";
}

TEST_F(GameSceneScreen, HudLabelsShowChineseGlyphs) {
  Play(2.0f);
  Font* font = renderer_->font();
  ASSERT_NE(font, nullptr) << "no CJK font found";
  const int h = renderer_->pixelHeight();

  // Every visible HUD label with Chinese text: the font has its characters, and its
  // rect holds glyph pixels (bright strokes on the dark bar), neither empty nor a
  // filled block.
  int checked = 0;
  for (const UiElement& e : UiSystem::Layout()) {
    if (!e.frame.visible || !e.object || !e.canvas || e.canvas->renderMode != RenderMode::ScreenSpace) continue;
    const Label* label = e.object->GetComponent<Label>();
    if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
    bool chinese = false;
    for (char32_t c : DecodeUtf8(label->text)) {
      if (c < 0x4e00 || c > 0x9fff) continue;
      chinese = true;
      EXPECT_TRUE(font->HasGlyph(c)) << "no glyph for U+" << std::hex << static_cast<uint32_t>(c);
    }
    if (!chinese || e.screen.size.x < 8 || e.screen.size.y < 8) continue;
    const int x0 = static_cast<int>(e.screen.min.x), y0 = h - static_cast<int>(e.screen.min.y + e.screen.size.y);
    const int rw = static_cast<int>(e.screen.size.x), rh = static_cast<int>(e.screen.size.y);
    const int bright = Count(x0, y0, rw, rh, [](Rgb p) { return p.r + p.g + p.b > 450; });
    EXPECT_GT(bright, 20) << label->text << ": no glyph pixels in its rect";
    EXPECT_LT(bright, rw * rh * 6 / 10) << label->text << ": a filled block, not glyphs";
    ++checked;
  }
  EXPECT_GE(checked, 2) << "expected the HUD's Chinese labels on screen";
}

}  // namespace
}  // namespace tw::testing
