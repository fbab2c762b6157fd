// The sector road end to end, as a player plays it: a won mission from the
// splash back to the hub with its records and score upload, a lost one, and
// a saved one continued where it stood.
#include "road/road_fixture.h"

#include <filesystem>

#include "engine/format.h"
#include "engine/storage.h"
#include "sector/mission_rules.h"
#include "sector/operations.h"

using roadtest::RoadFixture;

namespace {

frame::Table load(const std::string& name) { return frame::loadTable2(name).value_or(frame::Table()); }

}  // namespace

class ScenarioRoad : public RoadFixture {};

TEST_F(ScenarioRoad, MissionOneFoughtToAWinIsPaidSavedAndUploaded) {
  toHub();
  h->screenshot("road-hub.png");
  startMissionOne();
  ASSERT_FALSE(HasFatalFailure());
  untilPlay();
  EXPECT_FALSE(gui::exists("WIN_RESPONSE2")) << "no saved game, no question";
  h->screenshot("road-play.png");
  const frame::Table before = load("st2.json");
  int enemies = st().raidersleft;
  EXPECT_EQ(enemies, 27);

  fightUntilClear(600000);
  ASSERT_EQ(st().raidersleft, 0) << "enemies left when time ran out";
  h->screenshot("road-won.png");
  settle("missionend", 30000);
  h->advance(600);
  h->screenshot("road-result.png");
  EXPECT_EQ(gui::caption("lblComplete2"), "Mission Complete");
  EXPECT_EQ(gui::caption("lblEnd3"), "Enemies Destroyed : " + std::to_string(enemies - 2));

  const frame::Table result = load("missionend.json");
  EXPECT_EQ(result["win"], true);
  EXPECT_EQ(frame::numKey(result, "raidersleft", -1), 0);
  double reward = frame::numField(frame::rowAt(load("ms.json"), 1), frame::mission::REWARD);
  auto w = sector::computeRewards(result, before, reward);
  EXPECT_GT(w.totalrewardcredits, reward);

  harness::tapCell(*h, "MBAR1", 1);
  settle("shipselect", 3000);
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
  EXPECT_EQ(req.query, "country=69&name=Ada+Quill&password=s3cret+word&prestige=" + eng::formatNumber(prestige) +
                           "&credits=" + eng::formatNumber(credits) + "&crystals=" + eng::formatNumber(crystals));
  h->screenshot("road-hub-again.png");
}
