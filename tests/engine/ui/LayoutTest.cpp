// Anchored layout at several screen sizes, hit-testing order and the
// pointer-over-interface test.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace tw {
namespace {

void ExpectRect(const UIRect* r, glm::vec2 min, glm::vec2 size, const char* what) {
  const ScreenRect s = r->screenRect();
  EXPECT_NEAR(s.min.x, min.x, 1e-2f) << what;
  EXPECT_NEAR(s.min.y, min.y, 1e-2f) << what;
  EXPECT_NEAR(s.size.x, size.x, 1e-2f) << what;
  EXPECT_NEAR(s.size.y, size.y, 1e-2f) << what;
}

TEST(UiLayout, AnchoredRectsFollowTheScreenSize) {
  testing::TestWorld world;
  Canvas* canvas = testing::MakeCanvas(world);
  GameObject* root = canvas->gameObject();
  // Top-right corner, 10 units in.
  UIRect* corner = testing::MakeRect(world, root, {1, 1}, {-10, -10}, {100, 50}, "corner");
  // Fills the screen but for a 10-unit margin.
  UIRect* fill = testing::MakeRect(world, root, {0.5f, 0.5f}, {0, 0}, {-20, -20}, "fill");
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};
  // Centred in the corner rect.
  UIRect* inner = testing::MakeRect(world, corner->gameObject(), {0.5f, 0.5f}, {0, 0}, {20, 20}, "inner");
  // A rect scaled by its transform, and a child in its top-right corner.
  UIRect* scaled = testing::MakeRect(world, root, {0, 0}, {100, 100}, {100, 100}, "scaled");
  scaled->transform()->SetLocalScale({2, 2, 1});
  UIRect* tip = testing::MakeRect(world, scaled->gameObject(), {1, 1}, {0, 0}, {10, 10}, "tip");

  struct Screen {
    int w, h;
    float scaleFactor;
    float s;  // pixels per unit
  };
  const Screen screens[] = {
      {1280, 720, 1, 1}, {2560, 1440, 1, 2}, {1280, 1440, 1, 1.41421356f}, {1280, 720, 2, 2}, {640, 360, 1.5f, 0.75f},
  };
  for (const Screen& sc : screens) {
    Camera::SetScreenSize(sc.w, sc.h);
    canvas->scaleFactor = sc.scaleFactor;
    SCOPED_TRACE(::testing::Message() << sc.w << "x" << sc.h << " scale " << sc.scaleFactor);
    const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h), s = sc.s;
    EXPECT_NEAR(canvas->ScaleOnScreen(), s, 1e-4f);
    ExpectRect(corner, {W - 110 * s, H - 60 * s}, {100 * s, 50 * s}, "corner");
    ExpectRect(fill, {10 * s, 10 * s}, {W - 20 * s, H - 20 * s}, "fill");
    const glm::vec2 c = corner->screenRect().center();
    ExpectRect(inner, c - 10 * s, {20 * s, 20 * s}, "inner");
    ExpectRect(scaled, {100 * s, 100 * s}, {200 * s, 200 * s}, "scaled");
    ExpectRect(tip, {300 * s - 20 * s, 300 * s - 20 * s}, {20 * s, 20 * s}, "tip");
  }
}

TEST(UiLayout, ImageSizeIsItsRectsSizeDelta) {
  testing::TestWorld world;
  GameObject* root = testing::MakeCanvas(world)->gameObject();
  UIRect* bar = testing::MakeImage(world, root, {100, 100}, {10, 2});
  auto* image = bar->gameObject()->GetComponent<Image>();
  image->SetSize({2.5f, 0.25f});
  EXPECT_EQ(bar->sizeDelta, glm::vec2(2.5f, 0.25f));
  EXPECT_EQ(image->size(), glm::vec2(2.5f, 0.25f));
  // An image on an object without a rect gets one.
  auto* loose = world.Create("loose", root->transform())->AddComponent<Image>();
  loose->SetSize({3, 4});
  ASSERT_NE(loose->rect(), nullptr);
  EXPECT_EQ(loose->rect()->sizeDelta, glm::vec2(3, 4));
  for (float f : {-1.0f, 0.4f, 7.0f, std::nanf("")}) {
    image->fillAmount = f;
    EXPECT_GE(image->fill(), 0.0f);
    EXPECT_LE(image->fill(), 1.0f);
  }
}

TEST(UiHitTest, TopmostBySortingOrderThenTreeOrder) {
  testing::TestWorld world;
  // Created first but sorted above.
  GameObject* top = testing::MakeCanvas(world, 1, "top")->gameObject();
  GameObject* base = testing::MakeCanvas(world, 0, "base")->gameObject();
  UIRect* a = testing::MakeImage(world, top, {100, 100}, {100, 100}, "a");
  UIRect* b = testing::MakeImage(world, base, {100, 100}, {100, 100}, "b");
  UIRect* low = testing::MakeImage(world, base, {400, 400}, {100, 100}, "low");
  UIRect* high = testing::MakeImage(world, base, {420, 400}, {100, 100}, "high");
  UIRect* parent = testing::MakeImage(world, base, {700, 400}, {100, 100}, "parent");
  UIRect* kid = testing::MakeRect(world, parent->gameObject(), {0.5f, 0.5f}, {0, 0}, {20, 20}, "kid");
  kid->gameObject()->AddComponent<Image>();
  // Text over "high" does not catch the pointer.
  UIRect* text = testing::MakeRect(world, base, {0, 0}, {380, 350}, {200, 100}, "text");
  text->gameObject()->AddComponent<Label>()->text = "等级: 1";

  struct Case {
    glm::vec2 point;
    const UIRect* want;
  };
  const Case cases[] = {
      {{100, 100}, a},   {{360, 400}, low},    {{430, 400}, high},
      {{700, 400}, kid}, {{660, 360}, parent}, {{1000, 700}, nullptr},
  };
  for (const Case& c : cases) {
    GameObject* hit = UiSystem::RaycastTop(c.point);
    EXPECT_EQ(hit, c.want ? c.want->gameObject() : nullptr) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(UiSystem::RaycastAll({100, 100}), (std::vector<GameObject*>{a->gameObject(), b->gameObject()}));

  // Inactive objects and disabled graphics let the pointer through.
  high->gameObject()->SetActive(false);
  EXPECT_EQ(UiSystem::RaycastTop({430, 400}), low->gameObject());
  low->gameObject()->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(UiSystem::RaycastTop({430, 400}), nullptr);
  top->SetActive(false);
  EXPECT_EQ(UiSystem::RaycastTop({100, 100}), b->gameObject());
}

TEST(UiHitTest, PointerOverInterface) {
  testing::TestWorld world;
  GameObject* root = testing::MakeCanvas(world)->gameObject();
  UIRect* panel = testing::MakeImage(world, root, {200, 200}, {100, 100}, "panel");
  UIRect* caption = testing::MakeRect(world, root, {0, 0}, {600, 600}, {100, 40}, "caption");
  caption->gameObject()->AddComponent<Label>();

  struct Case {
    glm::vec2 pointer;
    bool over;
  };
  for (Case c : {Case{{200, 200}, true}, Case{{151, 249}, true}, Case{{400, 200}, false}, Case{{600, 600}, false}}) {
    world.input().MovePointer(c.pointer);
    world.Step();
    EXPECT_EQ(UiSystem::IsPointerOverInterface(), c.over) << c.pointer.x << "," << c.pointer.y;
  }
  world.input().MovePointer({200, 200});
  world.Step();
  panel->gameObject()->SetActive(false);
  EXPECT_FALSE(UiSystem::IsPointerOverInterface());

  // A second finger is asked about by its id.
  panel->gameObject()->SetActive(true);
  world.input().BeginTouch(1, {900, 600});
  world.input().BeginTouch(2, {210, 190});
  world.Step();
  EXPECT_TRUE(UiSystem::IsPointerOverInterface(2));
  EXPECT_FALSE(UiSystem::IsPointerOverInterface(1));
  EXPECT_FALSE(UiSystem::IsPointerOverInterface(5));
}

// A quick click brings its press and release in one frame; when the button hides
// itself on release, the rest of that frame (the map's click handling) must still see
// the press as the interface's.
TEST(UiHitTest, APressOnTheInterfaceCountsForItsWholeFrame) {
  testing::TestWorld world;
  GameObject* root = testing::MakeCanvas(world)->gameObject();
  GameObject* button = testing::MakeImage(world, root, {200, 200}, {100, 100}, "button")->gameObject();
  button->AddComponent<Button>()->onClick.AddListener([button] { button->SetActive(false); });
  world.input().Click({200, 200});
  world.Step();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(UiSystem::RaycastTop({200, 200}), nullptr);
  EXPECT_TRUE(UiSystem::IsPointerOverInterface());
  world.Step();
  EXPECT_FALSE(UiSystem::IsPointerOverInterface());

  // A press that lands beside the interface is the map's.
  world.input().Click({600, 600});
  world.Step();
  EXPECT_FALSE(UiSystem::IsPointerOverInterface());
}

}  // namespace
}  // namespace tw
