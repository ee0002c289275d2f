// Placement lists for tools: "wave kind cellX cellY" lines, and placing a wave's share.
#include <fstream>

#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

// Writes small lists to the temp directory, reads them back through TowerPlacement::ReadOrders and
// checks the orders or the error text; the last test looks up template paths. WriteList returns
// the path because the errors begin with it, and a second list under the same name replaces the
// first.
std::filesystem::path WriteList(const std::string& name, const std::string& text) {
  const std::filesystem::path p = std::filesystem::temp_directory_path() / name;
  // The unnamed stream dies at the end of this statement, which flushes and closes the file before
  // ReadOrders opens it.
  std::ofstream(p) << text;
  return p;
}

TEST(PlacementList, ReadsOrdersAndSkipsCommentsAndBlankLines) {
  // The second order is indented and has a Windows line end; neither the spaces nor the carriage
  // return may count as a field.
  const auto p = WriteList("tw_place_good.txt", "# wave kind x y\n\n1 Crossbow 2 -1\n  3 ParticleCannon -4 7\r\n");
  std::vector<PlacementOrder> orders;
  std::string error;
  ASSERT_TRUE(TowerPlacement::ReadOrders(p, orders, error)) << error;
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].wave, 1);
  EXPECT_EQ(orders[0].kind, TowerType::Crossbow);
  EXPECT_EQ(orders[0].cellX, 2);
  EXPECT_EQ(orders[0].cellY, -1);
  EXPECT_EQ(orders[1].kind, TowerType::ParticleCannon);
  EXPECT_EQ(orders[1].cellY, 7);
}

TEST(PlacementList, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1 Crossbow 2\n", ":1: expected \"wave kind cellX cellY\", got \"1 Crossbow 2\""},
      {"1 Crossbow 2 3 4\n", ":1: expected \"wave kind cellX cellY\""},
      {"# ok\n2 Catapult 0 0\n", ":2: no tower kind named \"Catapult\""},
      {"1 Siphon 0 0\n", ":1: no tower kind named \"Siphon\""},
      {"1 Global 0 0\n", ":1: no tower kind named \"Global\""},
      {"0 Crossbow 0 0\n", ":1: the wave must be 1 or more, got 0"},
  };
  for (const Case& c : cases) {
    const auto p = WriteList("tw_place_bad.txt", c.text);
    std::vector<PlacementOrder> orders;
    std::string error;
    EXPECT_FALSE(TowerPlacement::ReadOrders(p, orders, error)) << c.text;
    // rfind from position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(error.rfind(p.string(), 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::vector<PlacementOrder> orders;
  std::string error;
  EXPECT_FALSE(TowerPlacement::ReadOrders("/nonexistent/tw_place.txt", orders, error));
  EXPECT_EQ(error, "/nonexistent/tw_place.txt: cannot be read");
}

TEST(PlacementList, KindsHaveTheirTemplatePaths) {
  EXPECT_EQ(TowerPlacement::TemplatePath(TowerType::Frost), "templates/towers/Frost.json");
  EXPECT_EQ(TowerPlacement::TemplatePath(TowerType::DOT), "");
  EXPECT_EQ(TowerPlacement::TemplatePath(static_cast<TowerType>(99)), "");
}

}  // namespace
}  // namespace tw::testing
