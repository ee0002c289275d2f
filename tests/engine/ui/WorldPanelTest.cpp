// World-space panels: a panel that belongs to a map object sits beside the object's
// point on screen, follows it and the camera, and is pushed back inside the screen.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace tw {
namespace {

using testing::TestWorld;

// Looking straight down from 20 units with half height 10: one world unit is 36 pixels
// and the world origin is at the screen centre (640, 360).
Camera* TopDownCamera(TestWorld& world) {
  GameObject* g = world.Create("camera");
  g->tag = "MainCamera";
  g->transform()->SetPosition({0, 20, 0});
  g->transform()->SetEulerAngles({90, 0, 0});
  auto* cam = g->AddComponent<Camera>();
  cam->orthographicSize = 10;
  return cam;
}

// A 200 x 100 panel whose centre floats 80 units above its object's point.
UIRect* WorldPanel(TestWorld& world, glm::vec3 at) {
  GameObject* g = world.Create("panel");
  g->transform()->SetPosition(at);
  g->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  auto* r = g->AddComponent<UIRect>();
  r->sizeDelta = {200, 100};
  r->anchoredPosition = {0, 80};
  return r;
}

TEST(UiWorldPanel, FollowsItsObjectAndStaysOnScreen) {
  TestWorld world;
  Camera* cam = TopDownCamera(world);
  UIRect* panel = WorldPanel(world, {2, 0, 1});
  struct Case {
    glm::vec3 object;
    glm::vec2 min;
  };
  const Case cases[] = {
      {{2, 0, 1}, {612, 426}},     // centre (712, 476)
      {{3, 0, 1}, {648, 426}},     // one unit right: 36 pixels
      {{17, 0, 1}, {1080, 426}},   // would leave on the right
      {{-20, 0, 1}, {0, 426}},     // and on the left
      {{0, 0, 9.5f}, {540, 620}},  // and at the top
      {{0, 0, -11}, {540, 0}},     // and at the bottom
  };
  for (const Case& c : cases) {
    panel->transform()->SetPosition(c.object);
    const ScreenRect r = panel->screenRect();
    EXPECT_NEAR(r.min.x, c.min.x, 1e-2f) << c.object.x << "," << c.object.z;
    EXPECT_NEAR(r.min.y, c.min.y, 1e-2f) << c.object.x << "," << c.object.z;
    EXPECT_NEAR(r.size.x, 200, 1e-3f);
    EXPECT_NEAR(r.size.y, 100, 1e-3f);
  }
  // Panning the camera moves the panel the other way.
  panel->transform()->SetPosition({2, 0, 1});
  cam->transform()->SetPosition({1, 20, 0});
  EXPECT_NEAR(panel->screenRect().min.x, 576, 1e-2f);
  // A larger screen scales the panel with the rest of the interface.
  Camera::SetScreenSize(2560, 1440);
  EXPECT_NEAR(panel->screenRect().size.x, 400, 1e-3f);
}

TEST(UiWorldPanel, ItsButtonsWorkWhereThePanelIs) {
  TestWorld world;
  TopDownCamera(world);
  UIRect* panel = WorldPanel(world, {2, 0, 1});
  // A "buy" button in the panel's lower-left corner: 612..672 x 426..456.
  UIRect* buy = testing::MakeImage(world, panel->gameObject(), {30, 15}, {60, 30}, "buy");
  int clicks = 0;
  buy->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  world.input().Click({640, 440});
  world.Step();
  EXPECT_EQ(clicks, 1);
  // With no camera the panel cannot be placed: it is neither shown nor hit.
  Destroy(Camera::main()->gameObject());
  world.Step();
  EXPECT_FALSE(panel->frame().visible);
  world.input().Click({640, 440});
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(UiSystem::IsPointerOverInterface());
}

TEST(UiComponents, RegisteredByNameWithTheirAuthoredFields) {
  RegisterUiComponents();
  struct Names final : FieldVisitorBase {
    std::vector<std::string> names;
    void Visit(const char* n, float&, uint32_t) override { names.push_back(n); }
    void Visit(const char* n, bool&, uint32_t) override { names.push_back(n); }
    void Visit(const char* n, std::string&, uint32_t) override { names.push_back(n); }
    void VisitArray(const char* n, ArrayAccess&, uint32_t) override { names.push_back(n); }
  };
  struct Case {
    const char* type;
    std::vector<std::string> some;
  };
  const Case cases[] = {
      {"Canvas", {"referenceWidth", "scaleFactor"}},
      {"UIRect", {}},
      {"Label", {"text", "raycastTarget"}},
      {"Image", {"sprite", "fillAmount"}},
      {"Panel", {"raycastTarget"}},
      {"Button", {"interactable", "onClick"}},
      {"Slider", {"minValue", "maxValue", "wholeNumbers", "value", "onValueChanged"}},
      {"Toggle", {"isOn", "onValueChanged"}},
  };
  for (const Case& c : cases) {
    auto component = ComponentRegistry::Create(c.type);
    ASSERT_NE(component, nullptr) << c.type;
    Names names;
    component->Reflect(names);
    for (const std::string& n : c.some)
      EXPECT_NE(std::find(names.names.begin(), names.names.end(), n), names.names.end()) << c.type << "." << n;
  }
}

}  // namespace
}  // namespace tw
