// The sector road end to end, as a player plays it: a won mission from the
// splash back to the hub with its records and score upload, a lost one, and
// a saved one continued where it stood.
#include "road/road_fixture.h"

#include <filesystem>

#include "engine/format.h"
#include "engine/storage.h"
#include "sector/missions/rules.h"
#include "sector/combat/explosions.h"

using roadtest::RoadFixture;

namespace {

// Plays mission one through the scenes by taps and touches, then compares the result screen, the
// stored tables and the upload. Each test goes to the hub, starts the mission and waits for play
// in that order, because each helper ends in the scene where the next one taps. Where loadTable2
// gives nothing, the test sees an empty table, so a missing record shows as a failed expectation.
frame::Table load(const std::string& name) { return frame::loadTable2(name).value_or(frame::Table()); }

}  // namespace

class ScenarioRoad : public RoadFixture {};

TEST_F(ScenarioRoad, MissionOneFoughtToAWinIsPaidSavedAndUploaded) {
  toHub();
  h->screenshot("road-hub.png");
  startMissionOne();
  // An ASSERT inside startMissionOne leaves only that helper, so the test has to look for the
  // failure itself before it goes on.
  ASSERT_FALSE(HasFatalFailure());
  untilPlay();
  EXPECT_FALSE(gui::exists("WIN_RESPONSE2")) << "no saved game, no question";
  h->screenshot("road-play.png");
  // Read before the fight, because the payment changes st2.json and both the rewards and the new
  // totals are worked out from the old values.
  const frame::Table before = load("st2.json");
  int enemies = st().raidersleft;
  EXPECT_EQ(enemies, 27);

  // fightUntil returns quietly when its time is up, so the assertion after it tells a win from a
  // timeout.
  fightUntilClear(600000);
  ASSERT_EQ(st().raidersleft, 0) << "enemies left when time ran out";
  h->screenshot("road-won.png");
  settle("missionend", 30000);
  h->advance(600);
  h->screenshot("road-result.png");
  EXPECT_EQ(gui::caption("lblComplete2"), "Mission Complete");
  // The caption shows two fewer than raidersleft held at the start: 27 gives 25.
  EXPECT_EQ(gui::caption("lblEnd3"), "Enemies Destroyed : " + std::to_string(enemies - 2));

  const frame::Table result = load("missionend.json");
  EXPECT_EQ(result["win"], true);
  EXPECT_EQ(frame::numKey(result, "raidersleft", -1), 0);
  double reward = frame::numField(frame::rowAt(load("ms.json"), 1), frame::mission::REWARD);
  // The expected payment is computed from the stored result and the old records, so the sums below
  // need no fixed amounts.
  auto w = sector::computeRewards(result, before, reward);
  EXPECT_GT(w.totalrewardcredits, reward);

  harness::tapCell(*h, "MBAR1", 1);
  settle("shipselect", 3000);
  // The hub can be back before the request has arrived, and front() below needs at least one
  // request.
  ASSERT_TRUE(harness::runUntilNet(*h, [&] { return server.requestCount() == 1; }, "the score upload"));

  const frame::Table after = load("st2.json");
  double credits = frame::numKey(before, "credits") + w.totalrewardcredits;
  double prestige = frame::numKey(before, "prestige") + w.totalrewardprestige;
  double crystals = frame::numKey(before, "crystals") + w.rewardcrystals;
  EXPECT_DOUBLE_EQ(frame::numKey(after, "credits"), credits);
  EXPECT_DOUBLE_EQ(frame::numKey(after, "prestige"), prestige);
  EXPECT_DOUBLE_EQ(frame::numKey(after, "crystals"), crystals);
  EXPECT_TRUE(frame::missionCompleted(frame::rowAt(load("ms.json"), 1)));
  EXPECT_FALSE(frame::missionCompleted(frame::rowAt(load("ms.json"), 2)));

  auto req = server.requests().front();
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.path, "/leaderboard/leaderboardinsert.php");
  // Compared as one string, so the order of the keys and the encoding count too: the space in the
  // name becomes a plus. The amounts are the new totals, not what the mission earned.
  EXPECT_EQ(req.query, "country=69&name=Ada+Quill&password=s3cret+word&prestige=" + eng::formatNumber(prestige) +
                           "&credits=" + eng::formatNumber(credits) + "&crystals=" + eng::formatNumber(crystals));
  h->screenshot("road-hub-again.png");
}

TEST_F(ScenarioRoad, ShipLostWithNoStarbaseLeftFailsTheMission) {
  toHub();
  startMissionOne();
  ASSERT_FALSE(HasFatalFailure());
  untilPlay();
  answerWindows();
  // The hopeless situation, through the game's own operation: every starbase gone.
  auto& s = st();
  int bases = 0;
  for (auto& b : s.starbases)
    if (b && b->alive()) sector::explodeStarbase(b->index), ++bases;
  EXPECT_EQ(bases, 4);
  EXPECT_FALSE(s.docked);
  // Then a few shots to draw the enemy in, and no more fire until the ship is destroyed.
  fightUntil([&] { return s.contacts.size() >= 4; }, 60000);
  // Without shooting the ship still steers at the nearest enemy while it is more than 260 away,
  // then lets go and lets time pass.
  fightUntil([&] { return s.theygotme; }, 300000, false);
  ASSERT_TRUE(s.theygotme) << "the ship survived the time given";
  h->screenshot("road-lost-play.png");
  settle("missionend", 15000);
  h->advance(600);
  h->screenshot("road-lost-result.png");
  EXPECT_EQ(gui::caption("lblComplete2"), "Mission Failure");
  const frame::Table result = load("missionend.json");
  EXPECT_EQ(result["win"], false);
  EXPECT_EQ(result["exploded"], true);
  EXPECT_EQ(frame::numKey(result, "starbasesdestroyed"), 4);
  EXPECT_GT(frame::numKey(result, "raidersleft"), 0);
  EXPECT_FALSE(frame::missionCompleted(frame::rowAt(load("ms.json"), 1)));
  harness::tapCell(*h, "MBAR1", 1);
  settle("shipselect", 3000);
}

TEST_F(ScenarioRoad, SavedFromTheBridgeAndContinuedWhereItStood) {
  toHub();
  startMissionOne();
  ASSERT_FALSE(HasFatalFailure());
  untilPlay();
  auto& s = st();
  fightUntil([&] { return s.raidersleft <= 24; }, 120000);
  ASSERT_LE(s.raidersleft, 24);
  answerWindows();
  // Answering a window may leave the map paused for a while, and the bridge is to be opened from
  // running play.
  h->runUntil([&] { return !s.theygotme && !s.theend && !s.pausemap; }, 10000, "play to go on");

  h->tapObject("button1");
  h->step();
  ASSERT_TRUE(gui::exists("WIN_COMMANDS"));
  h->screenshot("road-bridge.png");
  // Copies, because s refers to the live state, which the second start fills again.
  const double epoch = s.epoch, energy = s.energy;
  const int left = s.raidersleft;
  const auto at = shipAt();
  harness::tapWidget(*h, "CMD_SaveExit");
  settle("shipselect", 3000);
  EXPECT_TRUE(std::filesystem::exists(eng::documentPath("1stplayer.json")));

  startMissionOne();
  ASSERT_FALSE(HasFatalFailure());
  h->runUntil([] { return gui::exists("WIN_RESPONSE2"); }, 3000, "the continue question");
  h->advance(600);  // its fade-in
  h->screenshot("road-continue.png");
  harness::tapWidget(*h, "WIN_RESPONSE2:1");
  untilPlay();
  // Play runs for a few steps before untilPlay returns, so clock, energy and position get a small
  // tolerance while the enemy count must match exactly.
  EXPECT_NEAR(s.epoch, epoch, 0.05);
  EXPECT_EQ(s.raidersleft, left);
  // Counted from the list itself, since raidersleft is a separate number that could be restored
  // without the enemies.
  int alive = 0;
  for (auto& e : s.enemy) alive += e && !e->isdead && e->pos();
  EXPECT_EQ(alive, left);
  EXPECT_NEAR(s.energy, energy, 1);
  EXPECT_NEAR(shipAt().x, at.x, 1);
  EXPECT_NEAR(shipAt().y, at.y, 1);
  h->advance(1500);
  h->screenshot("road-continued.png");
  // rfind from position 0 tests for a prefix. The space after the number keeps 24 from matching
  // 240.
  EXPECT_EQ(gui::caption("kg").rfind("Enemies: " + std::to_string(left) + " ", 0), 0u) << gui::caption("kg");
}
