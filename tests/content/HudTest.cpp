// The game scene's HUD as the managers drive it: every label and bar of the run
// controller, the wave director and the gold manager is authored and written, the end
// screens start hidden, and the top bar fits a 1280 x 720 screen without overlaps.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "tests/content/ContentFixture.h"

namespace tw::testing {
namespace {

using Hud = GameSceneTest;

// An unset bar gives (-1, -1), a size no expectation here asks for, so a missing reference shows
// up as a failed comparison and not as a null dereference.
glm::vec2 Size(const Ref<Image>& bar) { return bar ? bar->size() : glm::vec2(-1.0f); }
glm::vec3 Scale(const Ref<Image>& bar) { return bar ? bar->transform()->localScale() : glm::vec3(-1.0f); }

// Labels and bars are checked with EXPECT, so one run reports every unset one. The objects need
// ASSERT, because the lines after them call activeSelf() through the references.
TEST_F(Hud, EveryFieldIsAuthored) {
  Load(1);
  for (const Ref<Label>* l : {&run->healthText, &run->levelsCompletedText, &run->xpGainText, &run->newRecordText,
                              &run->vicLevelsText, &run->vicLevelXpText, &run->vicXpBonusText,
                              &run->vicNewRecordText, &waves->levelText, &waves->scoreText, &resources->goldText,
                              &resources->manaText, &resources->manaHUDText})
    EXPECT_TRUE(*l);
  for (const Ref<Image>* i : {&run->maskBar, &run->healthBar, &run->healthLossBar, &resources->manaBar,
                              &resources->manaLossBar, &resources->maskBar})
    EXPECT_TRUE(*i);
  for (const Ref<GameObject>* g : {&run->gameOverMenu, &run->victoryScreen, &run->PauseButton, &run->GetGuanggao,
                                   &run->GuangGaoTiShi, &resources->manaHUDObject})
    ASSERT_TRUE(*g);
  EXPECT_TRUE(run->PauseButton->activeSelf());
  for (const Ref<GameObject>* hidden :
       {&run->gameOverMenu, &run->victoryScreen, &run->GetGuanggao, &run->GuangGaoTiShi, &resources->manaHUDObject})
    EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name;
}

TEST_F(Hud, FirstFrameShowsTheRunsStart) {
  Load(1);
  world.Step();
  EXPECT_EQ(run->healthText->text, "巨塔生命值: 10/10");
  // The frame is 10 wide at scale 20 (2000 / 100): 200 units on screen, like the mana bar.
  EXPECT_EQ(Scale(run->maskBar), glm::vec3(20, 50, 10));
  // Widths count health points: 10 of 10 gives 10, which the frame's scale of 20 turns into 200
  // units.
  EXPECT_EQ(Size(run->maskBar), glm::vec2(10, 0.25f));
  EXPECT_EQ(Size(run->healthBar), glm::vec2(10, 0.25f));
  EXPECT_EQ(Size(run->healthLossBar), glm::vec2(10, 0.25f));
  EXPECT_EQ(waves->levelText->text, "关卡: 0");
  EXPECT_EQ(waves->scoreText->text, "分数: 0");
  EXPECT_EQ(resources->goldText->text, "金币: 900");
  EXPECT_EQ(resources->manaText->text, "法力: 0/100 (+0/s)");
  // The mana frame reaches the same 200 units as 5 x 40, so at a maximum of 100 one unit of width
  // stands for 20 mana.
  EXPECT_EQ(Scale(resources->maskBar), glm::vec3(40, 50, 10));
  EXPECT_EQ(Size(resources->maskBar), glm::vec2(5, 0.25f));
  EXPECT_EQ(Size(resources->manaBar), glm::vec2(0, 0.25f));
}

TEST_F(Hud, BarsAndTextsFollowTheRun) {
  Load(2);
  world.Step();
  // No step runs before the next expectations, so TakeDamage itself has to rewrite the text and
  // shorten the bar.
  run->TakeDamage(3);
  EXPECT_EQ(run->healthText->text, "巨塔生命值: 7/10");
  EXPECT_EQ(Size(run->healthBar), glm::vec2(7, 0.25f));
  // The loss bar trails at 0.4 points a second of game time.
  EXPECT_EQ(Size(run->healthLossBar), glm::vec2(10, 0.25f));
  world.Run(1.0f);
  // One second at 0.4 takes the loss bar from 10 to 9.6; the tolerance allows for the summing of
  // frame times.
  EXPECT_NEAR(Size(run->healthLossBar).x, 9.6f, 0.01f);
  // Both figures rise by one, 7/10 to 8/11. The frame becomes 11 wide and its scale a whole
  // number, 2000 / 110 = 18.18 giving 18, so it is 198 units long.
  run->IncreaseTowerHealth(1);
  EXPECT_EQ(run->healthText->text, "巨塔生命值: 8/11");
  EXPECT_EQ(Scale(run->maskBar), glm::vec3(18, 50, 10));
  EXPECT_EQ(Size(run->maskBar), glm::vec2(11, 0.25f));

  resources->AddMoney(250);
  resources->AddMaxMana(400);  // 500: the bar unit becomes 100
  // 120 is more than the starting maximum of 100, so the maximum is raised first. At 100 mana per
  // unit the bar is 120 / 100 = 1.2 wide, and the frame stays 500 / 100 = 5.
  resources->AddMana(120);
  EXPECT_EQ(resources->goldText->text, "金币: 1150");
  EXPECT_EQ(resources->manaText->text, "法力: 120/500 (+0/s)");
  EXPECT_EQ(Size(resources->maskBar), glm::vec2(5, 0.25f));
  EXPECT_EQ(Scale(resources->maskBar), glm::vec3(40, 50, 10));
  EXPECT_NEAR(Size(resources->manaBar).x, 1.2f, 1e-6f);
  // The field is set directly, so the HUD has to be refreshed by hand before its text is read.
  resources->manaMaxRegenPercent = 0.07f;
  resources->UpdateManaHUD();
  EXPECT_TRUE(resources->manaHUDObject->activeSelf());
  EXPECT_EQ(resources->manaHUDText->text, "+7%/s\n");
}

TEST_F(Hud, DefeatScreenCarriesItsTexts) {
  Load(2);
  // The key ends in the mode number, so this is the record that the mode 2 run is measured
  // against.
  Prefs::SetInt("Record2", 4);
  world.Step();
  // Wave 7 is still being fought, so 6 waves count. Experience is mode x (1 + ... + 6) = 2 x 21 =
  // 42. The record bonus is three times the gain over the old record of 4: 3 x (21 - 10) = 33.
  waves->level = 7;
  waves->combat = true;
  run->GameOverQuit();
  EXPECT_TRUE(run->gameOverMenu->activeSelf());
  EXPECT_FALSE(run->PauseButton->activeSelf());
  EXPECT_EQ(run->levelsCompletedText->text, "保卫到第 6 个关卡");
  EXPECT_EQ(run->xpGainText->text, "+42 经验");
  EXPECT_EQ(run->newRecordText->text, "新的 双防 保卫记录!\n +33经验 奖励");
  EXPECT_FALSE(run->victoryScreen->activeSelf());
}

TEST_F(Hud, VictoryScreenCarriesItsTexts) {
  Load(1);
  world.Step();
  // The run is moved straight to its last level, 30. The 435 is 1 + ... + 29, and with no record
  // stored by this test the bonus is 3 x 435 = 1305.
  waves->level = waves->lastLevel;
  run->Victory();
  EXPECT_TRUE(run->victoryScreen->activeSelf());
  EXPECT_EQ(run->vicLevelsText->text, "保卫了所有 30 关卡");
  EXPECT_EQ(run->vicLevelXpText->text, "+435 经验");
  EXPECT_EQ(run->vicXpBonusText->text, "+300 经验");
  EXPECT_EQ(run->vicNewRecordText->text, "新的 单防 保卫记录!\n +1305经验 奖励 ");
}

TEST_F(Hud, TopBarFitsTheScreenWithoutOverlaps) {
  Load(3);
  world.Step();
  struct Item {
    const char* name;
    UIRect* rect;
  };
  // A missing component becomes a null rect, which the loop below reports by the item's name.
  auto rectOf = [](Component* c) { return c ? c->GetComponent<UIRect>() : nullptr; };
  // The order matters: entries 1 and 4 must stay the two bars, whose lengths are measured by index
  // at the end.
  const std::vector<Item> items = {
      {"health text", rectOf(run->healthText.Get())}, {"health bar", rectOf(run->maskBar.Get())},
      {"gold", rectOf(resources->goldText.Get())},    {"mana text", rectOf(resources->manaText.Get())},
      {"mana bar", rectOf(resources->maskBar.Get())}, {"level", rectOf(waves->levelText.Get())},
      {"score", rectOf(waves->scoreText.Get())},      {"pause", run->PauseButton->GetComponent<UIRect>()}};
  // The comparisons are strict, so rects that merely share an edge, one ending at x = 200 and the
  // next starting there, do not overlap.
  auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i].rect, nullptr) << items[i].name;
    const ScreenRect r = items[i].rect->screenRect();
    SCOPED_TRACE(items[i].name);
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max().x, 1280.0f);
    // In the top bar: the upper 60 pixels of the screen.
    EXPECT_GE(r.min.y, 660.0f);
    EXPECT_LE(r.max().y, 720.0f);
    // Starting at i + 1 tests each pair once and never an item against itself.
    for (size_t j = i + 1; j < items.size(); ++j)
      EXPECT_FALSE(overlap(r, items[j].rect->screenRect())) << "overlaps " << items[j].name;
  }
  // The bars are about 200 units long whatever their maximum.
  EXPECT_NEAR(items[1].rect->screenRect().size.x, 200.0f, 0.5f);
  EXPECT_NEAR(items[4].rect->screenRect().size.x, 200.0f, 0.5f);
}

}  // namespace
}  // namespace tw::testing
