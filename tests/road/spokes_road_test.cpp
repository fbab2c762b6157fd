// Every spoke screen of the hub walked once, as a player walks them, each
// leaving what it did in the records the next one and the hub read: an
// upgrade bought, a ship bought, crystals exchanged, a backup sent and
// restored against the loopback server, and the leaderboard giving the
// player's place among the others.
#include "road/road_fixture.h"

#include "engine/format.h"
#include "engine/net/http.h"
#include "frame/player_records.h"
#include "meta/upgrade_catalogue.h"

using roadtest::RoadFixture;

class ScenarioSpokeScreens : public RoadFixture {
protected:
  frame::Table stored(const std::string& name) { return frame::loadTable2(name).value_or(frame::Table()); }
  double credits() { return frame::numKey(stored("st2.json"), "credits", -1); }
  double crystals() { return frame::numKey(stored("st2.json"), "crystals", -1); }
  void enter(int cell, const std::string& scene) {
    harness::tapCell(*h, "BAR1", cell);
    settle(scene);
  }
  void back(const std::string& bar) {
    harness::tapCell(*h, bar, 1);
    settle("shipselect");
  }
  std::string notice() {
    harness::runUntilNet(*h, [] { return gui::exists("WIN_MESSAGE"); }, "a notice");
    std::string text = gui::caption("WIN_MESSAGE");
    h->advance(600);  // its fade-in
    harness::tapWidget(*h, "WIN_MESSAGE:1");
    return text;
  }
};

TEST_F(ScenarioSpokeScreens, EveryHubSpokeWalkedOnceKeepsWhatItDid) {
  {
    frame::Table s = stored("st2.json");
    s["credits"] = 60000;
    s["crystals"] = 12;
    ASSERT_TRUE(frame::saveTable2(s, "st2.json"));
  }
  server.addPlayer({"Bo", "x", 69, 9000});
  server.addPlayer({"Cy", "y", 12, 4000});
  toHub();

  // The upgrade shop: the first level of the current ship's energy.
  enter(1, "upgrade");
  h->screenshot("spoke-upgrade.png");
  harness::tapWidget(*h, "btnUpgradeName");
  EXPECT_EQ(notice(), "Upgrade purchased!");
  back("MBAR1");
  EXPECT_EQ(credits(), 55000);
  EXPECT_EQ(meta::upgradeState(*meta::catalogueRow(stored("ug.json"), 1, 1)).bought, 1);
  EXPECT_EQ(gui::caption("lblCredits"), "55000") << "the hub shows what the shop charged";

  // The shipyard: the next ship bought, and flown from now on.
  enter(2, "shipyard");
  harness::tapWidget(*h, "btnRight2");
  const double price = frame::numField(frame::rowAt(stored("sh.json"), 2), frame::ship::PRICE);
  ASSERT_LE(price, 55000);
  harness::tapCell(*h, "MBAR1", 2);
  EXPECT_EQ(notice(), "Congratulations: Ship purchased!");
  h->screenshot("spoke-shipyard.png");
  back("MBAR1");
  EXPECT_TRUE(frame::shipOwned(frame::rowAt(stored("sh.json"), 2)));
  EXPECT_EQ(credits(), 55000 - price);
  EXPECT_EQ(frame::numKey(stored("st2.json"), "currentship"), 2);

  // The store: every crystal turned into credits.
  enter(5, "buy");
  harness::tapCell(*h, "TBAR1", 2);
  ASSERT_TRUE(gui::exists("WIN_CONVERT"));
  h->advance(600);
  gui::setValue("sliderCrystal", 12);
  harness::tapWidget(*h, "cmdConvert");
  h->screenshot("spoke-store.png");
  back("TBAR1");
  const double afterStore = 55000 - price + 1200;
  EXPECT_EQ(crystals(), 0);
  EXPECT_EQ(credits(), afterStore);

  // The settings: a backup sent, then progress lost, then the backup restored.
  enter(4, "settings");
  harness::tapCell(*h, "SBAR1", 2);
  EXPECT_EQ(notice(), "Backup Complete.");
  EXPECT_EQ(server.backupNames(), std::vector<std::string>{std::string(roadtest::PLAYER) + "~" + roadtest::PASSWORD + ".json"});
  back("SBAR1");
  {
    frame::Table s = stored("st2.json");
    s["credits"] = 1;
    ASSERT_TRUE(frame::saveTable2(s, "st2.json"));
  }
  enter(4, "settings");
  harness::tapCell(*h, "SBAR1", 3);
  ASSERT_TRUE(harness::runUntilNet(*h, [] { return gui::exists("WIN_RESTORE"); }, "the restore question"));
  h->advance(600);
  harness::tapWidget(*h, "WIN_RESTORE:1");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Data files restored!");
  h->advance(600);
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  EXPECT_EQ(gui::caption("lblCredits5"), eng::formatNumber(afterStore));
  h->screenshot("spoke-settings.png");
  back("SBAR1");
  EXPECT_EQ(credits(), afterStore);
  EXPECT_TRUE(frame::shipOwned(frame::rowAt(stored("sh.json"), 2))) << "the bought ship came back";
  EXPECT_EQ(meta::upgradeState(*meta::catalogueRow(stored("ug.json"), 1, 1)).bought, 1) << "so did the upgrade";

  // The leaderboard: the others' list and the player's place by prestige.
  enter(3, "rank");
  harness::runUntilNet(*h, [&] { return !h->find("spinner") && eng::net::transfersInFlight() == 0; }, "the lists");
  EXPECT_EQ(gui::caption("lstRank"), "World Ranking: #3");
  EXPECT_EQ(gui::rowCount("lstRank"), 2);
  h->screenshot("spoke-rank.png");
  back("RBAR1");
  EXPECT_EQ(gui::caption("lblCredits"), eng::formatNumber(afterStore));
}
