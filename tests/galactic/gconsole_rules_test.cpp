// The console's smaller rules: the cargo gauge's press, the lower bar's click,
// the help window's fade, the status window's columns, and what a sector load
// resets or closes.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/help.h"
#include "galactic/windows/panels.h"
#include "galactic/windows/stats.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

namespace {

// Starts play with the character window already closed, so that taps reach the console and a test
// sees just the windows it opens itself. Windows and the pause flag outlive a single check, which
// is why a test that repeats an action clears them between rounds.
class ScenarioGalacticConsoleRules : public gplaytest::GplayFixture {
protected:
  void SetUp() override {
    GplayFixture::SetUp();
    settings()["timesrun"] = 10;
    play();
    galactic::closeCharacterWindow();
    h->step(2);
  }
  // The harness keeps sounds that were played earlier, so a test compares the count before and
  // after an action instead of expecting a fixed number.
  int clicks() {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == "sounds/beep2.mp3";
    return n;
  }
};

TEST_F(ScenarioGalacticConsoleRules, EveryLowerBarCellClicksAndTheCargoGaugeOpensTheHold) {
  for (int cell = 1; cell <= 4; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    int before = clicks();
    harness::tapCell(*h, "CBAR", cell);
    h->step(2);
    EXPECT_GE(clicks(), before + 1) << "the click sounds for every cell";
    // A cell may open one of these windows. It is destroyed directly and the pause flag is cleared
    // by hand, so that the next cell is tapped with play running.
    for (const char* w : {"WIN_CARGO", "WIN_COMMANDS", "WIN_STATS"})
      if (gui::exists(w)) gui::destroy(w);
    galactic::session().play.pausemap = false;
    h->step();  // the console shows again once the window is gone
  }
  auto b = gui::bounds("CARGO");
  ASSERT_TRUE(b);
  h->tap(b->x + b->w / 2, b->y + b->h / 2);
  h->step(2);
  EXPECT_TRUE(gui::exists("WIN_CARGO")) << "pressing the gauge opens the cargo window";
}

TEST_F(ScenarioGalacticConsoleRules, TheHelpFadesInAndTheStatusColumnsAreThreeHundredUnits) {
  galactic::showWindowHelp();
  auto help = h->find("WIN_HELP");
  ASSERT_TRUE(help);
  // Two samples of one fade: below 0.8 after 200, and above 0.9 after 600 in all.
  h->advance(200);
  EXPECT_LT(help->alpha, 0.8f) << "still fading in";
  h->advance(400);
  EXPECT_GT(help->alpha, 0.9f);
  galactic::closeWindowHelp();
  galactic::showWindowStats();
  for (const char* l : {"lblRep", "lblXperience", "lblShots", "lblRun", "lblBasesKilled", "lblBattleshipsKilled"}) {
    auto b = gui::bounds(l);
    ASSERT_TRUE(b) << l;
    EXPECT_NEAR(b->w, 300, 0.5) << l;
  }
}

TEST_F(ScenarioGalacticConsoleRules, ASectorLoadForgetsTheHullVoiceAndTheTrainingSectorClosesTheSecondYard) {
  auto& s = galactic::session();
  // Any value other than 0 would do here; it lets the reset by the sector load be seen.
  s.play.critical = 5;
  galactic::showWindowFunyard();
  // Without this check the test would also pass if the window had never opened.
  ASSERT_TRUE(gui::exists("WIN_FUNYARD"));
  galactic::warpToNewSector(40);
  h->advance(200);
  EXPECT_FALSE(gui::exists("WIN_FUNYARD")) << "the training sector starts with the yard's window closed";
  EXPECT_EQ(s.play.critical, 0) << "the hull voice may warn again in the new sector";
}

}  // namespace
