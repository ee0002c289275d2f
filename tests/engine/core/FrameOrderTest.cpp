// The frame order: who runs first, and what objects made mid-frame see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Every callback of a Recorder appends its tag and name to this list, and the tests compare the
// list with the exact order they expect. It is global so that objects made by Instantiate write to
// the same place as the one that made them. Tests usually step once to get Start out of the way,
// clear the list, and then step the frame they are interested in.
std::vector<std::string> gCalls;

class Recorder : public Component {
  TW_COMPONENT(Recorder)
 public:
  // Instantiate carries the tag over to the copy, which is how a copy's calls are told apart from
  // its maker's.
  std::string tag = "r";
  const GameObject* spawnInUpdate = nullptr;
  const GameObject* spawnInFixed = nullptr;
  void Awake() override { gCalls.push_back(tag + ".Awake"); }
  void OnEnable() override { gCalls.push_back(tag + ".OnEnable"); }
  void Start() override { gCalls.push_back(tag + ".Start"); }
  void FixedUpdate() override {
    gCalls.push_back(tag + ".Fixed");
    if (spawnInFixed) {
      Instantiate(spawnInFixed);
      // Reset after use so that later steps don't spawn again; in a frame with two fixed steps
      // that would add a second copy.
      spawnInFixed = nullptr;
    }
  }
  void Update() override {
    gCalls.push_back(tag + ".Update");
    if (spawnInUpdate) {
      Instantiate(spawnInUpdate);
      spawnInUpdate = nullptr;
    }
  }
  void LateUpdate() override { gCalls.push_back(tag + ".Late"); }
  void OnDisable() override { gCalls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(tag + ".OnDestroy"); }
};

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  testing::TestWorld world;
};

TEST_F(FrameOrder, CreationThenFirstFrameThenFixedThenUpdate) {
  GameObject* g = world.Create("a");
  g->AddComponent<Recorder>()->tag = "a";
  // AddComponent on a live object wakes it at once (with the default tag).
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  gCalls.clear();
  // A delta equal to the fixed step gives exactly one FixedUpdate.
  world.Step(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update", "a.Late"}));
}

TEST_F(FrameOrder, ObjectsMadeMidFrameStartNextFrameBeforeTheirFixedSteps) {
  GameObject templ("child");  // a template: belongs to no scene and never runs
  templ.AddComponent<Recorder>()->tag = "c";
  GameObject* g = world.Create("a");
  auto* a = g->AddComponent<Recorder>();
  a->tag = "a";
  world.Step();
  gCalls.clear();
  a->spawnInUpdate = &templ;
  world.Step();
  // The copy wakes inside Instantiate, in the middle of a's Update. It then gets neither Update
  // nor LateUpdate this frame, although LateUpdate was still to come.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Fixed", "a.Update", "c.Awake", "c.OnEnable", "a.Late"}));
  gCalls.clear();
  world.Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Start", "a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late",
                                              "c.Late"}));
}

TEST_F(FrameOrder, ObjectMadeInAFixedStepWaitsForTheNextFrame) {
  GameObject templ("child");
  templ.AddComponent<Recorder>()->tag = "c";
  auto* a = world.Create("a")->AddComponent<Recorder>();
  a->tag = "a";
  world.Step();
  a->spawnInFixed = &templ;
  gCalls.clear();
  // The copy is made in the first fixed step and must sit out the second as well, because its
  // Start has not run.
  world.Step(0.04f);  // two fixed steps in one frame
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Fixed", "c.Awake", "c.OnEnable", "a.Fixed", "a.Update", "a.Late"}));
}

TEST_F(FrameOrder, FixedStepsFollowScaledTimeAndTheCap) {
  auto* a = world.Create("a")->AddComponent<Recorder>();
  world.Step();
  struct Case {
    float scale, delta;
    // Expected steps are scale * delta / 0.02, rounded down: 2 * 0.02 gives 2, and 1 s is cut to
    // 0.333, giving 16.67 and so 16. At scale 0 there are no fixed steps, yet Update still runs
    // once.
    int fixedSteps;
  } cases[] = {{1, 0.02f, 1}, {1, 0.1f, 5}, {2, 0.02f, 2}, {0, 0.1f, 0}, {1, 1.0f, 16}};  // 1 s caps at 1/3 s
  for (const auto& c : cases) {
    // timeScale is static; the last case leaves it at 1.
    Time::timeScale = c.scale;
    gCalls.clear();
    world.Step(c.delta);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Fixed"), c.fixedSteps) << c.scale << " " << c.delta;
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Update"), 1);
  }
  (void)a;
}

TEST_F(FrameOrder, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* g = world.Create("a");
  g->AddComponent<Recorder>();
  GameObject* child = world.Create("child", g->transform());
  Ref<GameObject> ref(g), childRef(child);
  world.Step();
  Destroy(g);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  gCalls.clear();
  world.Step();
  // Destroy was called between frames, so the whole next frame passes without FixedUpdate, Update
  // or LateUpdate before the object goes.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"})) << "no updates once destroyed";
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
}

TEST_F(FrameOrder, InactiveObjectsWakeOnFirstActivation) {
  GameObject templ("t");
  // Switched off before the component is added, so the copy starts inactive too and does not wake.
  templ.SetActive(false);
  templ.AddComponent<Recorder>()->tag = "t";
  GameObject* g = Instantiate(&templ);
  world.Step();
  EXPECT_TRUE(gCalls.empty());
  g->SetActive(true);
  // The tag was set before the first activation, so even Awake reports "t", unlike a component
  // added to a live object.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  gCalls.clear();
  world.Step();
  EXPECT_EQ(gCalls.front(), "t.Start");
  g->SetActive(false);
  // Drops the OnDisable that deactivation has just recorded, so that only calls from the next
  // frame would show.
  gCalls.clear();
  world.Step();
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(FrameOrder, ChildOfInactiveParentIsInactiveInHierarchy) {
  GameObject* parent = world.Create("p");
  GameObject* child = world.Create("c", parent->transform());
  EXPECT_TRUE(child->activeInHierarchy());
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by the parent, which is why it comes back by itself when the
  // parent does.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace
}  // namespace tw
