// A small lit map built from primitives, so the renderer has something true to show.
#include "app/game/DemoScene.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRect.h"

namespace tw {
namespace {

// Walks a square loop around the tower at a steady pace.
class DemoWalker final : public Component {
  TW_COMPONENT(DemoWalker)
 public:
  // How far round the loop the walker is, from 0 up to but not including 1; each quarter is one
  // side of the square.
  float phase = 0;
  // Laps per second: at 0.08 a lap of 24 units takes 12.5 seconds.
  float speed = 0.08f;
  void Update() override {
    // The fmod wraps a finished lap back to its start. Keeping phase below 1 keeps t below 4, so
    // side stays within 0 to 3.
    phase = std::fmod(phase + speed * Time::deltaTime, 1.0f);
    const float t = phase * 4.0f;
    const int side = static_cast<int>(t);
    // The whole part of t picks the side and the rest is the way along it. Phase 0.3 gives t 1.2,
    // side 1 and f 0.2, so the walker stands at x 3, z -1.8.
    const float f = t - static_cast<float>(side);
    const float r = 3.0f;
    const glm::vec3 corners[4] = {{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}};
    const glm::vec3 a = corners[side % 4], b = corners[(side + 1) % 4];
    transform()->SetPosition(a + (b - a) * f + glm::vec3(0, 0.45f, 0));
    transform()->LookAt(b + glm::vec3(0, 0.45f, 0));
  }
};

Primitive Prim(PrimitiveShape s, glm::vec3 pos, glm::vec3 scale, Color c, glm::vec3 rot = {0, 0, 0}) {
  Primitive p;
  p.shape = s;
  p.position = pos;
  p.scale = scale;
  p.color = c;
  p.rotation = rot;
  return p;
}

}  // namespace

// Adds to the scene it is given and removes nothing, so a second call would put a second set on
// top of the first.
void BuildDemoScene(Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 7.5f;
  camera->backgroundColor = {0.07f, 0.10f, 0.16f, 1};
  // Equal offsets in x and z turn the view along the map's diagonal: 19.8 units away and 16 up, so
  // it looks down at about 39 degrees. The position comes first because LookAt works from it.
  cam->transform()->SetPosition({-14, 16, -14});
  cam->transform()->LookAt({0, 0, 0});

  GameObject* sun = scene.CreateObject("Directional Light");
  sun->transform()->SetEulerAngles({50, 30, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.95f, 0.85f, 1};
  light->intensity = 0.95f;

  // One 7 × 7 tile: a ring of path around the centre, grass terraces outside it.
  const Color path{0.78f, 0.66f, 0.45f, 1};
  const Color grass[3] = {{0.36f, 0.62f, 0.30f, 1}, {0.42f, 0.70f, 0.33f, 1}, {0.50f, 0.77f, 0.38f, 1}};
  GameObject* ground = scene.CreateObject("Ground");
  auto* groundModel = ground->AddComponent<Model>();
  for (int z = -4; z <= 4; ++z)
    for (int x = -4; x <= 4; ++x) {
      // The larger of the two distances makes square rings around the centre: x 2, z -3 gives ring
      // 3, the path, which matches the walkers' corners at 3.
      const int ring = std::max(std::abs(x), std::abs(z));
      const bool onPath = ring == 3;
      // Rings 0 and 1 are terrace 1, ring 2 is terrace 0 and ring 4 is terrace 2, with heights
      // 0.63, 0.3 and 0.96. The result also indexes grass, so it must stay within 0 to 2.
      const int terrace = onPath ? 0 : (ring == 4 ? 2 : (ring <= 1 ? 1 : 0));
      const float h = onPath ? 0.2f : 0.3f + 0.33f * static_cast<float>(terrace);
      const Color c = onPath ? path : grass[terrace];
      // Adding half the height gives every box the same underside at -0.3, so the tops differ by
      // height alone: -0.1 for the path, 0 for terrace 0.
      groundModel->primitives.push_back(
          Prim(PrimitiveShape::Box, {static_cast<float>(x), h * 0.5f - 0.3f, static_cast<float>(z)}, {1, h, 1}, c));
    }

  GameObject* tower = scene.CreateObject("Great Tower");
  // The stacked parts overlap a little so that no gap shows: the lower cylinder ends at 1.2, the
  // upper runs from 1.1 to 2.5 and the cone starts at 2.45.
  tower->AddComponent<Model>()->primitives = {
      Prim(PrimitiveShape::Cylinder, {0, 0.6f, 0}, {1.6f, 1.2f, 1.6f}, {0.62f, 0.62f, 0.68f, 1}),
      Prim(PrimitiveShape::Cylinder, {0, 1.8f, 0}, {1.1f, 1.4f, 1.1f}, {0.72f, 0.72f, 0.78f, 1}),
      Prim(PrimitiveShape::Cone, {0, 3.0f, 0}, {1.5f, 1.1f, 1.5f}, {0.75f, 0.22f, 0.20f, 1}),
      Prim(PrimitiveShape::Box, {0, 1.3f, -0.8f}, {0.4f, 0.6f, 0.2f}, {0.30f, 0.22f, 0.16f, 1}),
  };

  GameObject* ring = scene.CreateObject("Range Ring");
  // The circle of radius 2.3 lies wholly over ring 2, whose grass tops out at 0, so a lift of 0.05
  // keeps the line just clear of it.
  ring->transform()->SetPosition({0, 0.05f, 0});
  auto* ringLine = ring->AddComponent<LineStrip>();
  ringLine->useWorldSpace = false;
  ringLine->width = 0.08f;
  ringLine->color = {0.9f, 0.95f, 1.0f, 0.8f};
  ringLine->MakeCircle(2.3f, 48);

  const Color walkerColors[3] = {{0.85f, 0.25f, 0.25f, 1}, {0.55f, 0.30f, 0.80f, 1}, {0.95f, 0.65f, 0.15f, 1}};
  for (int i = 0; i < 6; ++i) {
    GameObject* w = scene.CreateObject("Walker");
    auto* walker = w->AddComponent<DemoWalker>();
    // Sixths of a lap set the walkers 4 units apart; walker 1 starts at x 1, z -3.
    walker->phase = static_cast<float>(i) / 6.0f;
    // Puts the walker on its loop at once; otherwise it would stay where it was created until its
    // first frame.
    walker->Update();
    const Color c = walkerColors[i % 3];
    w->AddComponent<Model>()->primitives = {
        Prim(PrimitiveShape::Sphere, {0, 0, 0}, {0.55f, 0.55f, 0.55f}, c),
        Prim(PrimitiveShape::Cone, {0, 0.1f, 0.3f}, {0.2f, 0.3f, 0.2f}, {0.95f, 0.9f, 0.8f, 1}, {90, 0, 0}),
        // The segmented health bar floats above.
        Prim(PrimitiveShape::Box, {0, 0.55f, 0}, {0.6f, 0.07f, 0.07f}, {0.2f, 0.85f, 0.25f, 1}),
    };
  }

  GameObject* brazier = scene.CreateObject("Brazier");
  brazier->transform()->SetPosition({1.5f, 0.35f, -1.5f});
  brazier->AddComponent<Model>()->primitives = {
      Prim(PrimitiveShape::Cylinder, {0, -0.1f, 0}, {0.35f, 0.3f, 0.35f}, {0.35f, 0.3f, 0.3f, 1})};
  GameObject* flame = scene.CreateObject("Flame", brazier->transform());
  flame->transform()->SetLocalPosition({0, 0.1f, 0});
  auto* fire = flame->AddComponent<ParticleSystem>();
  fire->emissionRate = 40;
  fire->lifetime = 0.7f;
  fire->startSpeed = 1.2f;
  fire->startSize = 0.28f;
  fire->endSizeFactor = 0.3f;
  fire->startColor = {1.0f, 0.75f, 0.2f, 0.95f};
  fire->endColor = {0.9f, 0.15f, 0.05f, 0.0f};
  fire->angle = 15;
  fire->radius = 0.08f;
  fire->gravity = -0.5f;
}

namespace {
// Anchors are fractions of the parent. Where both are equal on an axis, size is the length itself;
// where they differ, the rectangle stretches with the parent and size is added to that span.
UIRect* Rect(GameObject* g, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  auto* r = g->AddComponent<UIRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}
}  // namespace

void BuildDemoInterface(Scene& scene) {
  GameObject* canvasObj = scene.CreateObject("HUD");
  canvasObj->AddComponent<Canvas>();
  GameObject* bar = scene.CreateObject("Top Bar", canvasObj->transform());
  Rect(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 64});
  bar->AddComponent<Panel>();
  GameObject* title = scene.CreateObject("Title", bar->transform());
  Rect(title, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = title->AddComponent<Label>();
  t->text = "拓土守塔";
  t->fontSize = 36;
  t->alignment = TextAlignment::Center;
  t->color = {1.0f, 0.92f, 0.6f, 1};
  GameObject* info = scene.CreateObject("Resources", bar->transform());
  Rect(info, {0, 0}, {0.5f, 1}, {0, 0.5f}, {16, 0}, {0, 0});
  auto* i = info->AddComponent<Label>();
  i->text = "第 1 波   金币 120   法力 30";
  i->fontSize = 20;
  i->alignment = TextAlignment::Left;
  // The base's health as a segmented bar, and a button in the corner.
  GameObject* health = scene.CreateObject("Base Health", canvasObj->transform());
  Rect(health, {0, 0}, {0, 0}, {0, 0}, {16, 16}, {240, 18});
  health->AddComponent<Panel>()->color = {0.1f, 0.1f, 0.1f, 0.8f};
  GameObject* fill = scene.CreateObject("Fill", health->transform());
  // Filling the parent less 4 each way leaves 236 by 14 inside 240 by 18, a border of 2 on every
  // side.
  Rect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4});
  auto* img = fill->AddComponent<Image>();
  img->color = {0.85f, 0.2f, 0.2f, 1};
  img->fillAmount = 0.7f;
  GameObject* button = scene.CreateObject("Next Wave", canvasObj->transform());
  Rect(button, {1, 0}, {1, 0}, {1, 0}, {-16, 16}, {160, 48});
  button->AddComponent<Image>()->color = {0.25f, 0.45f, 0.75f, 1};
  button->AddComponent<Button>();
  GameObject* buttonText = scene.CreateObject("Text", button->transform());
  Rect(buttonText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* bt = buttonText->AddComponent<Label>();
  bt->text = "下一波";
  bt->fontSize = 22;
  bt->alignment = TextAlignment::Center;
}

void AddDemoInterface(Renderer& renderer) {
  (void)renderer;
  // The scene comes from the current Runtime, not from an argument, so one must exist before this
  // is called.
  BuildDemoInterface(Runtime::Current()->activeScene());
  return;
  renderer.AddInterfacePass([](Renderer& r, OverlayBatch& batch) {
    Font* font = r.font();
    const float w = static_cast<float>(r.pixelWidth());
    batch.AddRect(0, 0, w, 64, {0.05f, 0.07f, 0.10f, 0.75f});
    if (!font) return;
    batch.AddText(*font, "拓土守塔", 0, 10, 36, {1.0f, 0.92f, 0.6f, 1}, TextAlign::Center, w);
    batch.AddText(*font, "第 1 波   金币 120   法力 30", 16, 20, 20, {0.9f, 0.9f, 0.95f, 1});
  });
}

}  // namespace tw
