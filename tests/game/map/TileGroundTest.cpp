// A tile's ground from its real template: every cell keeps its own collider, the look
// merges alike neighbours yet still covers each cell once, in the colour of its height.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/common.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Model.h"
#include "game/GameComponents.h"
#include "game/map/TileGround.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// Places every tile template at the origin and compares its 7 by 7 cells with its colliders and
// its drawn boxes. The centre of each cell is tried against all the boxes: exactly one must cover
// it, with the top and colour that the cell's character calls for. Brightness turns a colour into
// one number, green counting most, so that the grass shades can be put in order.
float Brightness(const Color& c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; }

TEST(TileGroundTest, EveryTileShowsEachCellOnceInTheColourOfItsHeight) {
  RegisterAllComponents();
  TestWorld world;
  world.LoadContent(TestWorld::SourcePath("content"));
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(world.content().Errors().empty()) << world.content().Errors().front();
  int tiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestWorld::SourcePath("content/templates/tiles"))) {
    const std::string path = "templates/tiles/" + entry.path().filename().string();
    SCOPED_TRACE(path);
    const GameObject* original = world.content().GetTemplate(path);
    ASSERT_TRUE(original);
    // No turn and no offset, so box positions can be compared directly with cell centres. No step
    // follows either: the ground must be complete when Instantiate returns.
    GameObject* tile = Instantiate(original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* ground = tile->GetComponent<TileGround>();
    ASSERT_TRUE(ground);
    ++tiles;
    // Heights read apart: lighter as the grass rises.
    ASSERT_EQ(ground->grassColors.size(), static_cast<size_t>(TileGround::kHeights));
    for (int h = 1; h < TileGround::kHeights; ++h)
      EXPECT_GT(Brightness(ground->grassColors[h]), Brightness(ground->grassColors[h - 1]) + 0.04f);

    int cells = 0;
    // Each comparison adds 1 or 0, so colliders with other names do not count.
    for (BoxCollider* b : tile->GetComponentsInChildren<BoxCollider>())
      cells += b->gameObject()->name == "PathCell" || b->gameObject()->name == "GrassCell";
    EXPECT_EQ(cells, 49);
    const Model* look = nullptr;
    for (Model* m : tile->GetComponentsInChildren<Model>())
      if (m->gameObject()->name == "GroundLook") look = m;
    ASSERT_TRUE(look);
    const std::vector<Primitive>& boxes = look->primitives;
    EXPECT_LT(boxes.size(), 49u);
    for (int r = 0; r < TileGround::kCells; ++r)
      for (int c = 0; c < TileGround::kCells; ++c) {
        const char cell = ground->rows[r][c];
        // Row 0 is the north edge: cell 0,0 has its centre at (-3, 0, 3) and cell 6,6 at (3, 0,
        // -3).
        const glm::vec3 centre{static_cast<float>(c - 3), 0, static_cast<float>(3 - r)};
        int covering = 0;
        for (const Primitive& b : boxes) {
          const glm::vec3 lo = b.position - b.scale * 0.5f, hi = b.position + b.scale * 0.5f;
          // The bounds are inclusive, which counts no cell twice as long as box edges run between
          // the centres.
          if (centre.x < lo.x || centre.x > hi.x || centre.z < lo.z || centre.z > hi.z) continue;
          ++covering;
          const float top = cell == 'P' ? 0.0f : TileGround::CellHeight(cell);
          EXPECT_NEAR(hi.y, top, 1e-5f) << "cell " << r << "," << c;
          // A grass cell's digit is its index: '2' - '0' picks grassColors[2].
          EXPECT_EQ(b.color, cell == 'P' ? ground->pathColor : ground->grassColors[cell - '0'])
              << "cell " << r << "," << c;
        }
        // 0 would be a hole in the ground, 2 or more overlapping boxes.
        EXPECT_EQ(covering, 1) << "cell " << r << "," << c;
      }
  }
  // Without this, an almost empty folder would pass with hardly anything checked.
  EXPECT_GT(tiles, 20);
}

}  // namespace
}  // namespace tw::testing
