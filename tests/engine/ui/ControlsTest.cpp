// Buttons, sliders and toggles under the scripted pointer and fingers: a click fires
// once, change events fire only on real changes, and a press on the interface never
// reaches the map behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace tw {
namespace {

using testing::TestWorld;

// The button spans 150..250 x 180..220; its icon 190..210 x 190..210.
struct ButtonScene {
  // The click listener captures this, so the scene must stay at one address and outlive the last
  // step that can deliver a click. The icon is an Image on a child object and can be hit in its
  // own right, while the caption is a Label as large as the whole button.
  explicit ButtonScene(TestWorld& world) {
    root = testing::MakeCanvas(world)->gameObject();
    rect = testing::MakeImage(world, root, {200, 200}, {100, 40}, "button");
    button = rect->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    UIRect* icon = testing::MakeRect(world, rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {20, 20}, "icon");
    icon->gameObject()->AddComponent<Image>();
    UIRect* caption = testing::MakeRect(world, rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40}, "caption");
    caption->gameObject()->AddComponent<Label>()->text = "暂停";
  }
  GameObject* root;
  UIRect* rect;
  Button* button;
  int clicks = 0;
};

// kOn is on the button but left of the icon, whose x range starts at 190, so it hits the button's
// own image. kIcon is the centre of both. kOff is outside everything the scene builds.
constexpr glm::vec2 kOn{160, 200};
constexpr glm::vec2 kIcon{200, 200};
constexpr glm::vec2 kOff{600, 500};

TEST(UiButton, AClickIsPressAndReleaseOverTheSameButton) {
  // Each script only queues input and steps between the events that must fall in different frames.
  // Its last event is left pending for the loop below to step through. The expected count is
  // exact, so a click that fired twice would fail as well.
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> script;
    int clicks;
    bool interactable = true;
  };
  const Case cases[] = {
      {"press and release over it",
       [](TestWorld& w) {
         w.input().MovePointer(kOn);
         w.input().PressButton(0);
         w.Step();
         w.input().ReleaseButton(0);
       },
       1},
      {"both within one frame", [](TestWorld& w) { w.input().Click(kOn); }, 1},
      {"on its icon", [](TestWorld& w) { w.input().Click(kIcon); }, 1},
      {"on its caption's text only",
       [](TestWorld& w) {
         // This point is within the button and the caption's rect but right of the icon, which
         // ends at x 210. A Label does not catch the pointer, so the press lands on the button's
         // image behind it.
         w.input().Click({245, 215});
       },
       1},
      {"leaves before release",
       [](TestWorld& w) {
         w.input().MovePointer(kOn);
         w.input().PressButton(0);
         // The step makes the press land in an earlier frame than the move, so the pointer leaves
         // while the button is held.
         w.Step();
         w.input().MovePointer(kOff);
         w.Step();
         w.input().ReleaseButton(0);
       },
       0},
      {"pressed elsewhere, released over it",
       [](TestWorld& w) {
         w.input().MovePointer(kOff);
         w.input().PressButton(0);
         w.Step();
         w.input().MovePointer(kOn);
         w.Step();
         w.input().ReleaseButton(0);
       },
       0},
      {"not interactable", [](TestWorld& w) { w.input().Click(kOn); }, 0, false},
      {"right button",
       [](TestWorld& w) {
         w.input().MovePointer(kOn);
         w.input().PressButton(1);
         w.input().ReleaseButton(1);
       },
       0},
      {"a tap of the first finger",
       [](TestWorld& w) {
         w.input().BeginTouch(0, kOn);
         w.Step();
         w.input().EndTouch(0, kOn);
       },
       1},
      {"a quick tap between two frames",
       [](TestWorld& w) {
         w.input().BeginTouch(0, kOn);
         w.input().EndTouch(0, kOn);
       },
       1},
      {"a tap of a second finger",
       [](TestWorld& w) {
         // The first finger stays down away from the button for the whole case, so the click has
         // to come from the second finger's own press and release.
         w.input().BeginTouch(0, kOff);
         w.Step();
         w.input().BeginTouch(1, kOn);
         w.Step();
         w.input().EndTouch(1, kOn);
       },
       1},
      {"a canceled touch",
       [](TestWorld& w) {
         w.input().BeginTouch(0, kOff);
         w.Step();
         w.input().BeginTouch(1, kOn);
         w.Step();
         // Canceling ends the touch while it is still over the button, yet it must not count as a
         // release there.
         w.input().CancelTouch(1);
       },
       0},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps held touches, such as the first finger that is never lifted
    // above, out of the next one.
    TestWorld world;
    ButtonScene scene(world);
    scene.button->interactable = c.interactable;
    c.script(world);
    world.Steps(4);
    EXPECT_EQ(scene.clicks, c.clicks) << c.name;
  }
}

// Pressed needs both the held button and the pointer over it: moving off while still holding gives
// Normal. Disabled is read straight after the flag changes, with no step in between.
TEST(UiButton, HoverAndPressStatesForTheDrawing) {
  TestWorld world;
  ButtonScene scene(world);
  Button* b = scene.button;
  world.input().MovePointer(kOn);
  world.Step();
  EXPECT_EQ(b->state(), Selectable::State::Highlighted);
  world.input().PressButton(0);
  world.Step();
  EXPECT_EQ(b->state(), Selectable::State::Pressed);
  EXPECT_EQ(b->tint(), b->pressedColor);
  world.input().MovePointer(kOff);
  world.Step();
  EXPECT_EQ(b->state(), Selectable::State::Normal);
  world.input().ReleaseButton(0);
  world.Step();
  EXPECT_FALSE(b->pressed());
  b->interactable = false;
  EXPECT_EQ(b->state(), Selectable::State::Disabled);
}

// Stands for the game's map clicks: a press places something unless the interface has it.
class MapClicker : public Component {
  TW_COMPONENT(MapClicker)
 public:
  int placed = 0;
  void Update() override {
    // Both conditions are read in the same Update, so the interface must already know about the
    // press by the time components update.
    if (Input::GetMouseButtonDown(0) && !UiSystem::IsPointerOverInterface()) ++placed;
  }
};

TEST(UiButton, APressOnTheInterfaceDoesNotReachTheMap) {
  TestWorld world;
  ButtonScene scene(world);
  auto* map = world.Create("map")->AddComponent<MapClicker>();
  world.Step();
  world.input().Click(kOn);
  world.Step();
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(map->placed, 0);
  world.input().Click(kOff);
  world.Step();
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(map->placed, 1);
}

TEST(UiButton, AuthoredCallsRunAndTheClickSeesTheirEffectNextTime) {
  TestWorld world;
  ButtonScene scene(world);
  // The close button of a panel hides the panel.
  GameObject* panel = scene.rect->gameObject();
  // An authored call is a target, a method name and its argument as text. Here the target is the
  // button's own object, so the click hides the very thing that was clicked, and the code listener
  // must still run for that click.
  scene.button->onClick.calls.push_back({Ref<Object>(panel), "SetActive", "false"});
  world.input().Click(kOn);
  world.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(scene.clicks, 1);
  world.input().Click(kOn);
  world.Steps(2);
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_FALSE(UiSystem::IsPointerOverInterface());
}

// The rows of a case run in order on one slider, so each starts from the value the previous row
// left. A silent set moves that value too: after 5 is set without notice, setting 5 again is no
// change and the total stays at 4.
TEST(UiSlider, ChangeEventOnlyOnRealChange) {
  struct Step {
    float set;
    bool notify;
    float value;
    int events;  // total so far
  };
  struct Case {
    float min, max;
    bool whole;
    std::vector<Step> steps;
  };
  // NaN compares unequal to everything, itself included, so a plain inequality test would take it
  // for a change. The row expects the old value 5 to stay and no event.
  const float nan = std::nanf("");
  const Case cases[] = {
      {0,
       10,
       true,
       {{3.4f, true, 3, 1},
        {3.2f, true, 3, 1},  // rounds to the same value
        {2.5f, true, 2, 2},  // halves to even
        {3.5f, true, 4, 3},
        {20, true, 10, 4},  // clamped
        {11, true, 10, 4},
        {5, false, 5, 4},
        {5, true, 5, 4},
        {nan, true, 5, 4}}},
      {0, 1, false, {{0.25f, true, 0.25f, 1}, {0.25f, true, 0.25f, 1}, {-3, true, 0, 2}, {0.5f, false, 0.5f, 2}}},
      {1, 3, true, {{0, true, 1, 0}, {1.5f, true, 2, 1}, {2.5f, true, 2, 1}}},
  };
  for (const Case& c : cases) {
    TestWorld world;
    auto* s = world.Create("slider")->AddComponent<Slider>();
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    // Starting at the minimum, after the bounds are set and before the listener is added, gives
    // the first row a known value to differ from. In the 1 to 3 case, setting 0 clamps to 1, which
    // is already the value, so no event comes.
    s->SetValueWithoutNotify(c.min);
    int events = 0;
    s->onValueChanged.AddListener([&] { ++events; });
    for (const Step& st : c.steps) {
      if (st.notify)
        s->SetValue(st.set);
      else
        s->SetValueWithoutNotify(st.set);
      EXPECT_EQ(s->value(), st.value) << "set " << st.set << " in [" << c.min << ", " << c.max << "]";
      EXPECT_EQ(events, st.events) << "set " << st.set << " in [" << c.min << ", " << c.max << "]";
    }
  }
}

TEST(UiSlider, FollowsThePointerWhileHeld) {
  TestWorld world;
  GameObject* root = testing::MakeCanvas(world)->gameObject();
  // Spans 540..740 along x.
  UIRect* r = testing::MakeImage(world, root, {640, 100}, {200, 20}, "speed");
  auto* s = r->gameObject()->AddComponent<Slider>();
  s->maxValue = 10;
  UIRect* fill = testing::MakeRect(world, r->gameObject(), {0, 0}, {0, 0}, {0, 0}, "fill");
  s->fillRect = fill;
  // Recording the value inside the listener checks the number and order of events as well as what
  // a listener reads during each one.
  std::vector<float> seen;
  s->onValueChanged.AddListener([&] { seen.push_back(s->value()); });

  // The press alone sets the value: (590 - 540) / 200 of a range of 10 is 2.5. In the same way 690
  // gives 7.5.
  world.input().MovePointer({590, 100});
  world.input().PressButton(0);
  world.Step();
  world.Step();  // held still: no change, no event
  world.input().MovePointer({690, 105});
  world.Step();
  world.input().MovePointer({900, 300});  // beyond the end: clamped, still dragging
  world.Step();
  world.input().ReleaseButton(0);
  world.Step();
  // This position would give 3 if the drag were still on, and that would show up as a fourth entry
  // in the list.
  world.input().MovePointer({600, 100});  // released: no more dragging
  world.Step();
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  EXPECT_EQ(fill->anchorMax.x, 1.0f);

  s->wholeNumbers = true;
  s->SetValueWithoutNotify(0);
  world.input().Click({593, 100});  // 2.65
  world.Step();
  EXPECT_EQ(s->value(), 3.0f);
  // The fill follows the rounded value, 3 of 10, and not the pointer's own fraction of 0.265.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
}

TEST(UiToggle, AClickFlipsItAndTheEventFollowsRealChanges) {
  TestWorld world;
  GameObject* root = testing::MakeCanvas(world)->gameObject();
  UIRect* r = testing::MakeImage(world, root, {300, 300}, {40, 40}, "toggle");
  auto* t = r->gameObject()->AddComponent<Toggle>();
  UIRect* check = testing::MakeRect(world, r->gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 30}, "check");
  t->graphic = check->gameObject()->AddComponent<Image>();
  int events = 0;
  t->onValueChanged.AddListener([&] { ++events; });
  ASSERT_TRUE(t->isOn());

  // The check mark covers 285 to 315 on both axes, so this click lands on the child's image and
  // still has to flip the toggle on its parent.
  world.input().Click({300, 300});
  world.Step();
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(t->graphic->enabled());
  t->SetIsOn(false);
  EXPECT_EQ(events, 1);
  // The silent setter skips the event but must still bring the check mark back.
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(t->graphic->enabled());
  // Invoking by name goes through the notifying setter, so turning it off from on adds an event.
  // Text that does not read as a bool makes Invoke return false.
  EXPECT_TRUE(t->Invoke("SetIsOn", "false"));
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(t->Invoke("SetIsOn", "maybe"));
}

}  // namespace
}  // namespace tw
