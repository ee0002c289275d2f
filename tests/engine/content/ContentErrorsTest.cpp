// Broken content files and the exact error line each gives: one line naming the file,
// the JSON pointer and what was expected; never a crash, never a silent pass.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/content/ContentLibrary.h"
#include "tests/engine/content/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

using testing::TestWorld;

// The project file for cases that bring none of their own. A name's position is its layer number,
// and the misspelt "Gras" and "Paht" in the cases below fail because they are not in this list.
constexpr const char* kProject = R"({"layers": ["Default", "", "", "", "", "", "", "", "Path", "Grass"],
                                     "fixedDeltaTime": 0.02})";

// Writes a content folder named "content" holding `files` (plus a project.json unless given).
class CaseFolder {
 public:
  // Must be built inside a running test, since the folder takes that test's name. Cases of one
  // test therefore share a path, and each folder has to be gone before the next is made.
  explicit CaseFolder(const std::map<std::string, std::string>& files) {
    base_ = std::filesystem::temp_directory_path() /
            ("tw-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left; a stray file there would add lines of its
    // own to the result.
    std::filesystem::remove_all(base_);
    // The expected lines start with "content/", the name of this inner folder; the temporary
    // parent appears in none of them.
    root_ = base_ / "content";
    std::filesystem::create_directories(root_);
    // A case with its own project.json keeps it, which is how the broken project case gets its bad
    // layers and time step.
    if (!files.count("project.json")) Write("project.json", kProject);
    for (const auto& [path, text] : files) Write(path, text);
  }
  // Removes the parent, so the outer temporary folder goes along with the content folder.
  ~CaseFolder() { std::filesystem::remove_all(base_); }
  const std::filesystem::path& root() const { return root_; }

 private:
  void Write(const std::string& path, const std::string& text) {
    // Paths may be nested, as in "templates/enemies/brute.json", so the folders in between are
    // made first.
    std::filesystem::create_directories((root_ / path).parent_path());
    // Binary mode keeps line ends as written on every platform. The stream is a temporary, closed
    // at the end of the statement, so the file is complete before the library reads it.
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  std::filesystem::path base_, root_;
};

// Returns the error lines of the whole folder, empty when all is well. The folder is declared
// before the world and so outlives it, and the files stay on disk for as long as the library
// exists.
std::vector<std::string> Validate(const std::map<std::string, std::string>& files) {
  testing::RegisterTestComponents();
  CaseFolder folder(files);
  TestWorld world;
  ContentLibrary& lib = world.LoadContent(folder.root());
  // These errors are expected, so they are only returned and stay out of the log.
  lib.SetLogErrors(false);
  return lib.ValidateAll();
}

// One row of the table: a label for failure messages, the files by path relative to the content
// folder, and the full list of lines they must give, in order.
struct BrokenCase {
  const char* what;
  std::map<std::string, std::string> files;
  std::vector<std::string> lines;
};

// Probe's fields in the order the library lists them in an unknown-field line. A field added to
// Probe, renamed or moved has to be changed here too.
const char* const kProbeFields =
    "count, speed, on, label, offset, dir, tint, fill, mask, kind, other, target, point, shot, shotObject, links, "
    "numbers, stats, levels";

TEST(ContentErrors, EachBrokenFileGivesItsLine) {
  // A std::string, because the table joins it to literals with +, which two plain character
  // pointers do not allow.
  const std::string probeFields = kProbeFields;
  // The order of the expected lines is part of the check. Field errors follow the component's own
  // field order, not the file's: in the missing references case "target" is written last but
  // reported second, after "other". A component's unknown fields come after its known ones, so
  // /stats/mana precedes /cuont. A key that appears twice is reported before a duplicate id. Two
  // templates that include each other give one line, not one per file.
  const BrokenCase cases[] = {
      {"malformed JSON",
       {{"templates/t.json", "{\"name\": \"x\",\n  \"components\": [\n}"}},
       {"content/templates/t.json: line 3, column 1: malformed JSON: syntax error while parsing value - unexpected "
        "'}'; expected '[', '{', or a literal"}},
      {"a string where an integer goes",
       {{"templates/enemies/brute.json", R"({"components": [{"type": "Probe", "count": "12a"}]})"}},
       {"content/templates/enemies/brute.json: /components/0/count: expected an integer, got \"12a\""}},
      {"wrong value types, all reported",
       {{"templates/t.json", R"({"components": [{"type": "Probe", "count": 12.5, "on": 1, "dir": [1, 2],
          "tint": [2, 0, 0], "mask": ["Path", "Gras"], "kind": "Gamma", "numbers": [1, "2"], "stats": {"hp": true}}]})"}},
       {"content/templates/t.json: /components/0/count: expected an integer, got 12.5",
        "content/templates/t.json: /components/0/on: expected true or false, got 1",
        "content/templates/t.json: /components/0/dir: expected a vector [x, y, z], got [1,2]",
        "content/templates/t.json: /components/0/tint: expected a colour [r, g, b], [r, g, b, a] in 0..1 or "
        "\"#rrggbb\", \"#rrggbbaa\", got [2,0,0]",
        "content/templates/t.json: /components/0/mask/1: expected a layer name of project.json, got \"Gras\"",
        "content/templates/t.json: /components/0/kind: expected one of \"Alpha\", \"Beta\", \"最近\", got \"Gamma\"",
        "content/templates/t.json: /components/0/numbers/1: expected an integer, got \"2\"",
        "content/templates/t.json: /components/0/stats/hp: expected an integer, got true"}},
      {"an unknown field of a component, of a struct and of an object",
       {{"templates/t.json",
         R"({"posiiton": [0, 0, 0], "components": [{"type": "Probe", "count": 1, "cuont": 2, "stats": {"mana": 1}}]})"}},
       {"content/templates/t.json: /posiiton: unknown field of an object (its fields: id, name, layer, tag, active, "
        "position, rotation, scale, components, children)",
        "content/templates/t.json: /components/0/stats/mana: unknown field of stats (its fields: hp, armor)",
        "content/templates/t.json: /components/0/cuont: unknown field of Probe (its fields: " + probeFields + ")"}},
      {"an unknown component type and an unknown layer",
       {{"templates/t.json", R"({"layer": "Paht", "components": [{"type": "Prob"}, {"count": 1}]})"}},
       {"content/templates/t.json: /layer: expected a layer name of project.json, got \"Paht\"",
        "content/templates/t.json: /components/0/type: unknown component type \"Prob\"",
        "content/templates/t.json: /components/1: expected a \"type\" naming the component"}},
      {"a missing required field",
       {{"templates/t.json", R"({"components": [{"type": "Probe", "speed": 1}]})"}},
       {"content/templates/t.json: /components/0/count: missing (a required field)"}},
      {"references to a missing id, a missing child and a missing template",
       {{"scenes/S.json", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "count": 1,
          "other": "#nope", "point": "#a/Child", "shot": "templates/gone.json", "target": "wp1"}]}]})"}},
       {"content/scenes/S.json: /objects/0/components/0/other: no object with id \"nope\" in this file",
        "content/scenes/S.json: /objects/0/components/0/target: expected a reference (\"#id\", \"#id/Child\", "
        "\"templates/....json\") or null, got \"wp1\"",
        "content/scenes/S.json: /objects/0/components/0/point: no object \"Child\" below \"#a\"",
        "content/scenes/S.json: /objects/0/components/0/shot: missing template file \"templates/gone.json\""}},
      {"a reference to an object without the needed component",
       {{"scenes/S.json", R"({"objects": [{"id": "m", "name": "Mark", "components": [{"type": "Marker"}]},
          {"components": [{"type": "Probe", "count": 1, "other": "#m"}]}]})"}},
       {"content/scenes/S.json: /objects/1/components/0/other: expected a reference to a Probe, but \"#m\" "
        "(object \"Mark\") has none"}},
      {"a duplicate id and a duplicate key",
       {{"scenes/S.json", R"({"objects": [{"id": "a"}, {"id": "a", "name": "x", "name": "y"}]})"}},
       {"content/scenes/S.json: /objects/1/name: the key \"name\" appears twice",
        "content/scenes/S.json: /objects/1/id: duplicate id \"a\" (first at /objects/0)"}},
      {"an instance of a missing template and of a path outside the folder",
       {{"scenes/S.json", R"({"objects": [{"instance": "templates/tiles/none.json"},
          {"instance": "templates/../../secret.json"}, {"instance": "templates/t.json", "overrides": {"Marker": {}}}]})"},
        {"templates/t.json", "{}"}},
       {"content/scenes/S.json: /objects/0/instance: missing template file \"templates/tiles/none.json\"",
        "content/scenes/S.json: /objects/1/instance: expected a template path inside the content folder "
        "(\"templates/....json\"), got \"templates/../../secret.json\"",
        "content/scenes/S.json: /objects/2/overrides/Marker: the instance's root has no Marker component"}},
      {"templates that include each other",
       {{"templates/a.json", R"({"children": [{"instance": "templates/b.json"}]})"},
        {"templates/b.json", R"({"instance": "templates/a.json"})"}},
       {"content/templates/b.json: /instance: template cycle: templates/a.json -> templates/b.json -> "
        "templates/a.json (a template cannot contain itself)"}},
      {"a scene that is not a scene",
       {{"scenes/S.json", R"([1, 2])"}, {"scenes/T.json", R"({"objects": {"id": 1}, "things": []})"}},
       {"content/scenes/S.json: /: expected a scene {\"objects\": [...]}, got [1,2]",
        "content/scenes/T.json: /things: unknown field of a scene (its fields: objects)",
        "content/scenes/T.json: /objects: expected an array of objects, got {\"id\":1}"}},
      {"a broken project.json",
       {{"project.json", R"({"layers": ["Default", "Path", "Path"], "fixedDeltaTime": 0})"}},
       {"content/project.json: /layers/2: layer name \"Path\" is already layer 1",
        "content/project.json: /fixedDeltaTime: expected a positive number of seconds, got 0"}},
  };
  for (const BrokenCase& c : cases) {
    // All cases fail on the same EXPECT line, so the trace is what tells them apart.
    SCOPED_TRACE(c.what);
    // Whole lists are compared: a missing line, an extra one caused by the first mistake, or a
    // changed order fails the case.
    EXPECT_EQ(Validate(c.files), c.lines);
  }
}

TEST(ContentErrors, SoundFilesWithCommentsPass) {
  EXPECT_EQ(Validate({{"templates/t.json",
                       "// a comment\n{\"components\": [/* inline */ {\"type\": \"Probe\", "
                       "\"count\": 12.0, \"tint\": \"#00ff00\"}]}"},
                      {"scenes/S.json", R"({"objects": [{"instance": "templates/t.json", "id": "t"},
                         {"components": [{"type": "Probe", "count": 2, "other": "#t", "shot": "templates/t.json"}]}]})"}}),
            std::vector<std::string>{});
}

TEST(ContentErrors, AMissingTemplateAskedForByCodeIsNullWithALine) {
  testing::RegisterTestComponents();
  // An empty map still gets the default project.json, so the folder opens and the only errors are
  // those of the two requests below.
  CaseFolder folder({});
  TestWorld world;
  // Error logging is left on here, unlike in Validate, because the last expectation looks for the
  // line in the log.
  ContentLibrary& lib = world.LoadContent(folder.root());
  EXPECT_EQ(lib.GetTemplate("templates/none.json"), nullptr);
  // An absolute path is refused for its form, with a different message from that for a file that
  // is merely absent.
  EXPECT_EQ(lib.GetTemplate("/etc/passwd"), nullptr);
  // Errors() gathers the lines of both calls in call order. The double slash in the second is
  // "content/" followed by the path exactly as it was asked for.
  EXPECT_EQ(lib.Errors(),
            (std::vector<std::string>{"content/templates/none.json: no such template file",
                                      "content//etc/passwd: expected a template path inside the content folder "
                                      "(\"templates/....json\"), got \"/etc/passwd\""}));
  // The lines also reach the log, for the game's own runs.
  EXPECT_TRUE(world.log().Contains("content/templates/none.json: no such template file"));
}

TEST(ContentErrors, AFolderWithoutProjectFailsToOpen) {
  // CaseFolder cannot serve here, as it always writes a project.json. The inner folder is again
  // called "content" to match the expected line.
  const auto dir = std::filesystem::temp_directory_path() / "tw-content-empty" / "content";
  std::filesystem::create_directories(dir);
  ContentLibrary lib;
  // Switched off before Open, since Open is the call that produces the error.
  lib.SetLogErrors(false);
  // A failed Open returns false and also leaves its reason in Errors(). Both checks are EXPECTs,
  // so the folder is removed below even when one of them fails.
  EXPECT_FALSE(lib.Open(dir));
  EXPECT_EQ(lib.Errors(),
            std::vector<std::string>{"content/project.json: no such file (a content folder needs project.json)"});
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace tw
