// The sector play scene as a player meets it: entering a mission, the
// battlefield on screen, leaving for the hub and coming back.
#include "sector/sector_fixture.h"

#include "frame/play_mode.h"
#include "frame/shipselect.h"
#include "harness/golden.h"
#include "harness/widget_harness.h"
#include "sector/play/frameloop.h"
#include "sector/windows/notices.h"

using sectortest::SectorFixture;

class GoldenSectorBattlefield : public SectorFixture {};

TEST_F(GoldenSectorBattlefield, MissionOneAndSeventySix) {
  for (int m : {1, 76}) {
    enter(m);
    h->advance(1000);
    EXPECT_TRUE(harness::matchesGolden(*h, "sector-mission-" + std::to_string(m) + "-welcome"));
    h->advance(1500);
    std::string name = "sector-mission-" + std::to_string(m);
    EXPECT_TRUE(harness::matchesGolden(*h, name));
    // The tolerance is tight enough to catch a lost layer.
    sector::res()->GuiGroup->isVisible = false;
    EXPECT_FALSE(harness::comparesWithGolden(*h, name)) << "a battlefield without its controls passed";
    sector::res()->GuiGroup->isVisible = true;
    sector::removeScene();
    h->advance(100);
  }
}

class ScenarioSectorScene : public SectorFixture {
protected:
  bool anySectorWidget() {
    for (auto& n : gui::names())
      for (const char* w : {"WIN_MESSAGE", "WIN_CHAR", "IMG_HEAD", "WIN_COMMANDS", "WIN_STARBASE_ATTACK", "cmd", "sd",
                            "kg", "energybar", "shieldbar", "lblTorps", "btnSwapShields", "BORDER"})
        if (n == w) return true;
    return false;
  }
};

TEST_F(ScenarioSectorScene, LeavingForTheHubTearsEverythingDownAndTheNextEntryStartsClean) {
  play(2);
  auto& s = st();
  s.raidersdestroyed = 4;
  s.autoarray = {1, 2};
  sector::showCharacterWindow(1, "strip", 9000);
  sector::updateStatus("pending clear");
  // Out through the bridge, as a player leaves.
  h->tapObject("button1");
  ASSERT_TRUE(gui::exists("WIN_COMMANDS"));
  h->step();
  harness::tapWidget(*h, "CMD_Exit");
  h->advance(200);
  EXPECT_EQ(h->currentScene(), "shipselect");
  EXPECT_FALSE(anySectorWidget());
  EXPECT_FALSE(s.smessage);
  EXPECT_EQ(sector::res(), nullptr);
  EXPECT_TRUE(s.enemy.empty());
  EXPECT_EQ(s.player, nullptr);
  // Only the hub's own sounds may play now.
  for (int ch = 1; ch <= eng::AUDIO_CHANNELS; ++ch) {
    auto snd = h->rt().audio().soundOn(ch);
    if (!snd) continue;
    EXPECT_TRUE(snd->path == "sounds/command2.mp3" || snd->path == "sounds/warpstop.mp3" ||
                  snd->path == "sounds/splash.mp3" || snd->path == "sounds/button.mp3")
        << "channel " << ch << " still plays " << snd->path;
  }
  // Nothing of the first entry acts any more: no frame handler, no timer, no sound.
  int ticks = s.heavyTicks;
  size_t sounds = h->sounds().size();
  h->advance(10000);
  EXPECT_EQ(s.heavyTicks, ticks);
  EXPECT_EQ(h->sounds().size(), sounds);
  EXPECT_EQ(h->rt().findByName("player"), nullptr);

  play(2);
  EXPECT_EQ(s.raidersdestroyed, 0);
  EXPECT_TRUE(s.autoarray.empty());
  EXPECT_FALSE(s.theend);
  EXPECT_EQ(int(s.enemy.size()), s.totalenemy);
  ticks = s.heavyTicks;
  h->step(10);
  EXPECT_EQ(s.heavyTicks, ticks + 5) << "one frame handler, not two";
  std::vector<eng::DisplayPtr> players;
  h->rt().stage().findAllByName("player", players);
  EXPECT_EQ(players.size(), 1u);

  // A notice still open when play is left goes with it.
  sector::showMessage("still open");
  sector::removeScene();
  h->advance(100);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_FALSE(s.smessage);
  EXPECT_EQ(h->currentScene(), "shipselect");
}

TEST_F(ScenarioSectorScene, EveryMissionOpensWithItsShipAndRunningLoop) {
  for (int m = 1; m <= 76; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    enter(m);
    h->advance(2300);
    auto& s = st();
    ASSERT_TRUE(s.player);
    EXPECT_TRUE(s.player->position());
    EXPECT_FALSE(s.pausemap);
    EXPECT_LE(s.suns.size(), 15u);
    EXPECT_EQ(int(s.enemy.size()), s.totalenemy);
    EXPECT_GT(s.heavyTicks, 0);
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorScene, TheExitBoxPausesPlayOnlyWhilePlayRuns) {
  EXPECT_EQ(frame::runningPlay(), nullptr);
  play(1);
  ASSERT_NE(frame::runningPlay(), nullptr);
  frame::showExitResponse();
  EXPECT_TRUE(st().pausemap);
  h->advance(600);  // faded in
  harness::tapWidget(*h, "WIN_EXIT:2");
  EXPECT_FALSE(st().pausemap) << "No lifts the pause the box made";

  sector::removeScene();
  h->advance(200);
  EXPECT_EQ(frame::runningPlay(), nullptr) << "leaving play clears its hook";
  // The box outside play leaves sector play's flag alone.
  st().pausemap = false;
  frame::showExitResponse();
  EXPECT_FALSE(st().pausemap);
}
