// Loading scenes and templates: references of every kind resolve, Awake sees the authored
// values, copies of templates point at their own parts, project.json and the folder search.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "tests/engine/content/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

using testing::Marker;
using testing::Probe;
using testing::TestWorld;

// Loads fixture content through a TestWorld and compares the live objects with the values the
// tests expect from the JSON. The ContentScene tests share a fixture that loads the "good" project
// and then its Main scene, so their bodies start with active objects already awake. The
// ContentProject tests load a project without a scene and look at the settings it applies. The
// FindContentRoot tests need no world and search throwaway folders that hold an empty
// project.json. Objects are found by name, so the strings here must match the fixture files.
std::filesystem::path Fixture(const std::string& name) {
  return TestWorld::SourcePath("tests/engine/content/fixtures/" + name);
}

// Takes null so that the result of Transform::Find can be passed straight in; a missing child then
// shows up as a null Probe in the checks.
Probe* ProbeOf(Transform* t) { return t ? t->gameObject()->GetComponent<Probe>() : nullptr; }

class ContentScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the load because the fixture files use components that exist only in these
    // tests.
    testing::RegisterTestComponents();
    world.LoadContent(Fixture("good"));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a loaded
    // scene.
    ASSERT_TRUE(world.LoadScene("Main"));
    // Comparing with an empty list, rather than testing for emptiness, prints the loader's
    // messages when it fails.
    ASSERT_EQ(world.content().Errors(), std::vector<std::string>{});
  }
  // Null means either no such object or an object without a Probe. Inactive objects must be found
  // as well, since "Sleeping" is looked up before it is activated.
  Probe* Named(const char* name) {
    GameObject* g = world.scene().Find(name);
    return g ? g->GetComponent<Probe>() : nullptr;
  }
  TestWorld world;
};

TEST_F(ContentScene, ReferencesResolveForwardIntoChildrenInstancesAndTemplates) {
  Probe* first = Named("First");
  Probe* second = Named("Second");
  GameObject* tile1 = world.scene().Find("Tile1");
  ASSERT_TRUE(first && second && tile1);

  EXPECT_EQ(first->other.Get(), second);
  // The reference goes into a part of a template instance, so it can resolve only once that
  // instance has its children.
  EXPECT_EQ(first->target.Get(), tile1->transform()->Find("B")->gameObject());
  EXPECT_EQ(first->point.Get(), second->transform()->Find("Child"));
  ASSERT_EQ(first->links.size(), 3u);
  EXPECT_EQ(first->links[0].Get(), second);
  // An empty entry keeps its place in the list: were it dropped, the size would be 2 and Tile2
  // would move to index 1.
  EXPECT_FALSE(first->links[1]);
  EXPECT_EQ(first->links[2].Get(), Named("Tile2"));

  GameObject* bolt = world.content().GetTemplate("templates/bolt.json");
  ASSERT_TRUE(bolt);
  EXPECT_TRUE(bolt->IsTemplate());
  // A reference to a template leads to the one shared template object that GetTemplate returns,
  // not to a fresh copy in the scene.
  EXPECT_EQ(first->shot.Get(), bolt->GetComponent<Probe>());
  EXPECT_EQ(first->shotObject.Get(), bolt);
  EXPECT_EQ(bolt->GetComponent<Probe>()->label, "弩箭");
}

TEST_F(ContentScene, EveryFieldKindTakesItsAuthoredValue) {
  Probe* p = Named("First");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 5);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->offset, glm::vec2(1, 2));
  EXPECT_EQ(p->dir, glm::vec3(0, 1, 0));
  // The comparison is exact, so alpha has to be 128 / 255, about 0.50196; a plain 0.5 would fail.
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(p->fill, (Color{0, 0.5f, 1, 1}));
  // A mask holds one bit per layer number: layers 8 and 9 give 256 + 512 = 768.
  EXPECT_EQ(p->mask.value, (1u << 8) | (1u << 9));
  EXPECT_EQ(p->kind, testing::ProbeKind::Nearest);
  EXPECT_EQ(p->stats.hp, 3);
  EXPECT_EQ(p->stats.armor, 0.5f);
  ASSERT_EQ(p->levels.size(), 2u);
  EXPECT_EQ(p->levels[0].hp, 1);
  EXPECT_EQ(p->levels[1].armor, 1.0f);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));

  GameObject* g = p->gameObject();
  EXPECT_EQ(g->tag, "Player");
  EXPECT_EQ(g->transform()->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(world.scene().Find("Second")->layer(), 9);
  // A template's root is named after its file unless it says otherwise.
  EXPECT_EQ(world.content().GetTemplate("templates/tiles/tile.json")->name, "tile");
}

TEST_F(ContentScene, AwakeRunsOnceAfterEveryFieldIsSet) {
  Probe* first = Named("First");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->awakeCalls, 1);
  // countAtAwake starts at -1 and count at 0, so 5 proves that Awake ran after the authored value
  // was stored.
  EXPECT_EQ(first->countAtAwake, 5);
  // `other` points at an object created after this one.
  EXPECT_TRUE(first->otherSetAtAwake);
  // The template's own count is 1. Seeing 40 here means the instance's override was applied before
  // Awake, not patched in afterwards.
  EXPECT_EQ(Named("Tile2")->countAtAwake, 40);
  // Inactive objects do not wake.
  EXPECT_EQ(Named("Sleeping")->awakeCalls, 0);
  // Activation wakes the object inside the call; no frame is stepped before the next check.
  world.scene().Find("Sleeping")->SetActive(true);
  EXPECT_EQ(Named("Sleeping")->countAtAwake, 9);
}

TEST_F(ContentScene, EachInstancePointsAtItsOwnParts) {
  GameObject* templ = world.content().GetTemplate("templates/tiles/tile.json");
  ASSERT_TRUE(templ);
  for (const char* name : {"Tile1", "Tile2", "BigTile"}) {
    SCOPED_TRACE(name);
    GameObject* tile = world.scene().Find(name);
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->IsTemplate());
    Probe* root = tile->GetComponent<Probe>();
    Probe* a = ProbeOf(tile->transform()->Find("A"));
    Probe* b = ProbeOf(tile->transform()->Find("B"));
    ASSERT_TRUE(root && a && b);
    // These four links cross between the parts in different ways: root to B as a component, root
    // to A as a transform, A to B as a component, and B back to A as an object. A link still aimed
    // at the template or at another tile would fail.
    EXPECT_EQ(root->other.Get(), b);
    EXPECT_EQ(root->point.Get(), a->transform());
    EXPECT_EQ(a->other.Get(), b);
    EXPECT_EQ(b->target.Get(), a->gameObject());
  }
  // Overrides change only their own copy; the template keeps its value.
  EXPECT_EQ(Named("Tile1")->count, 1);
  EXPECT_EQ(Named("Tile2")->count, 40);
  EXPECT_EQ(Named("BigTile")->count, 100);
  EXPECT_EQ(templ->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(world.scene().Find("BigTile")->transform()->localScale(), glm::vec3(2));
  EXPECT_EQ(world.scene().Find("Tile2")->transform()->localEulerAngles(), glm::vec3(0, 90, 0));
  EXPECT_EQ(world.scene().Find("Tile2")->layer(), 8);

  // Copies made at run time from the loaded template behave the same.
  GameObject* c1 = Instantiate(templ, glm::vec3(0, 0, 21), glm::quat(1, 0, 0, 0));
  GameObject* c2 = Instantiate(templ, glm::vec3(0, 0, 28), glm::quat(1, 0, 0, 0));
  Probe* b1 = ProbeOf(c1->transform()->Find("B"));
  Probe* b2 = ProbeOf(c2->transform()->Find("B"));
  EXPECT_EQ(c1->GetComponent<Probe>()->other.Get(), b1);
  EXPECT_EQ(c2->GetComponent<Probe>()->other.Get(), b2);
  // Also guards the two checks above: if B were missing from both copies, they would compare null
  // with null and pass, while this one would fail.
  EXPECT_NE(b1, b2);
  // Copying must leave the template's own links alone, or later copies would start from wrong
  // ones.
  EXPECT_EQ(templ->GetComponent<Probe>()->other.Get(), ProbeOf(templ->transform()->Find("B")));
}

TEST_F(ContentScene, ScenesReloadThroughTheRuntimeAndValidateCleanly) {
  world.runtime().LoadScene("Main");
  // The reload is given a frame to take effect before the scene is examined. Objects are then
  // looked up again by name, because pointers taken before the reload would belong to the old
  // scene.
  world.Step();
  EXPECT_EQ(world.scene().name(), "Main");
  EXPECT_EQ(Named("First")->other.Get(), Named("Second"));
  EXPECT_EQ(world.content().ValidateAll(), std::vector<std::string>{});
  EXPECT_EQ(world.content().SceneNames(), std::vector<std::string>{"Main"});
  // Vector comparison makes the order count too: paths come back sorted, with big_tile ahead of
  // tile.
  EXPECT_EQ(
      world.content().TemplatePaths(),
      (std::vector<std::string>{"templates/bolt.json", "templates/tiles/big_tile.json", "templates/tiles/tile.json"}));
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  // The whole list is compared, so the failed load must add exactly one message, with a path that
  // begins at the content folder's own name.
  EXPECT_EQ(world.content().Errors(), std::vector<std::string>{"good/scenes/Nowhere.json: no such scene file"});
}

TEST(ContentProject, SetsLayersFixedStepAndWindow) {
  TestWorld world;
  ContentLibrary& lib = world.LoadContent(Fixture("good"));
  // No scene is loaded here: LoadContent by itself must put the layer names and the fixed step
  // into the static Layers and Time state.
  EXPECT_EQ(lib.Errors(), std::vector<std::string>{});
  EXPECT_EQ(Layers::NameToLayer("Grass"), 9);
  EXPECT_EQ(Time::fixedDeltaTime, 0.025f);
  EXPECT_EQ(lib.project().window.title, "测试");
  EXPECT_EQ(lib.project().window.width, 640);
  EXPECT_EQ(lib.project().fonts, std::vector<std::string>{"WenQuanYi Micro Hei"});
}

TEST(ContentProject, TheGamesProjectNamesItsLayers) {
  TestWorld world;
  ContentLibrary& lib = world.LoadContent(TestWorld::SourcePath("content"));
  EXPECT_EQ(lib.Errors(), std::vector<std::string>{});
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"Water", 4},  {"Path", 8},      {"Grass", 9},
               {"Enemy", 10},  {"TileSpot", 14},      {"Ghost", 17}, {"Clickable", 19}};
  for (auto c : cases) EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
  // A layer number without a name reads back as an empty string.
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_EQ(lib.project().window.title, "拓土守塔 Tilewarden");
  EXPECT_EQ(lib.project().window.height, 720);
}

// A scratch folder tree for the folder search.
class ScratchDir {
 public:
  ScratchDir() {
    // The test's name in the path keeps the folders of different tests apart.
    path_ = std::filesystem::temp_directory_path() /
            ("tw-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since its destructor would not have run.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  // Makes the smallest folder that counts as a project and returns its canonical path, so symlinks
  // in the temp location don't upset path comparisons. The temporary stream closes at the end of
  // its statement, so the file is complete before the return.
  std::filesystem::path Project(const std::string& relativeDir) {
    std::filesystem::create_directories(path_ / relativeDir);
    std::ofstream(path_ / relativeDir / "project.json") << "{}";
    return std::filesystem::canonical(path_ / relativeDir);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(FindContentRoot, TakesTheFlagFirstAndNeverFallsBackFromIt) {
  ScratchDir dir;
  const auto given = dir.Project("mine");
  const ContentRoot found = FindContentRoot(given.string(), nullptr);
  EXPECT_TRUE(found);
  EXPECT_EQ(found.path, given);
  // This folder is never created. A wrong flag has to end in an error, even though the search
  // without a flag would still find the source tree's content.
  const ContentRoot missing = FindContentRoot((dir.path() / "nothing").string(), nullptr);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("no content folder at"), std::string::npos);
}

TEST(FindContentRoot, LooksBesideTheProgramInstalledAndInBuildTrees) {
  ScratchDir dir;
  const auto installed = dir.Project("usr/share/tilewarden/content");
  // The program file itself doesn't exist; only its path matters. From usr/bin the search goes up
  // to usr and then down into share/tilewarden/content.
  EXPECT_EQ(FindContentRoot(std::nullopt, (dir.path() / "usr/bin/tilewarden").c_str()).path, installed);
  const auto tree = dir.Project("repo/content");
  // The content folder is three levels above bin here and two levels above it in the next check,
  // so both build layouts must lead to the same repo/content.
  EXPECT_EQ(FindContentRoot(std::nullopt, (dir.path() / "repo/build/release/bin/tilewarden-sim").c_str()).path, tree);
  EXPECT_EQ(FindContentRoot(std::nullopt, (dir.path() / "repo/build/bin/tilewarden-sim").c_str()).path, tree);
  // Elsewhere, the source tree's own content/ is the last resort.
  const ContentRoot fallback = FindContentRoot(std::nullopt, (dir.path() / "lonely/prog").c_str());
  ASSERT_TRUE(fallback);
  EXPECT_TRUE(std::filesystem::exists(fallback.path / "project.json"));
}

}  // namespace
}  // namespace tw
