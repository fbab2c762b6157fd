// A fresh sector from its mission record: counts per kind, spacing, the
// enemy figures, the boss and the start of play.
#include "sector/sector_fixture.h"

#include <cmath>

#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/world/setup.h"

using sectortest::SectorFixture;

namespace {
// Compares freshly set-up sectors with the tables and formulas they are built from. The scenario
// tests enter a mission through the fixture, read the live state through st(), and change tables
// or counters to force a case. Settings and ship rows must be changed before enter(), because
// set-up reads them. A test that enters more than one sector calls removeScene() and steps two
// frames before the next. The unit tests call the figure and frame functions directly, without a
// sector.
int field(int m, int f) { return int(frame::numField(frame::rowAt(frame::app().myMissions, m), f)); }

// Both coordinates strictly inside the half-width box around another object.
bool inBox(const sector::ObjPtr& a, const sector::ObjPtr& b, double d) {
  // Both positions are dereferenced unchecked, so the objects must still be on the map. With d =
  // 350, offsets of 349 and 349 count as inside, while 350 and 0 do not.
  auto p = *a->pos(), q = *b->pos();
  return std::abs(p.x - q.x) < d && std::abs(p.y - q.y) < d;
}
}  // namespace

class ScenarioSectorSetup : public SectorFixture {};

TEST_F(ScenarioSectorSetup, CountsPerKindAndSpacingFollowTheMissionRecord) {
  // Missions 3 and 4 stand on either side of the first mission with mines: 3 has none, 4 has 10 +
  // 4 = 14 and 76 has 86.
  for (int m : {1, 3, 4, 40, 76}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    enter(m);
    auto& s = st();
    EXPECT_EQ(int(s.starbases.size()), field(m, frame::mission::STARBASES));
    // Black holes share the planets list, so its size is the sum of two fields; only the kind
    // tells them apart.
    EXPECT_EQ(int(s.planets.size()), field(m, frame::mission::PLANETS) + field(m, frame::mission::BLACK_HOLES));
    EXPECT_EQ(int(s.suns.size()), std::min(15, field(m, frame::mission::SUNS)));
    EXPECT_EQ(int(s.mines.size()), m >= 4 ? 10 + m : 0);
    int enemies = field(m, frame::mission::ENEMY_SHIPS) + field(m, frame::mission::COMMANDERS) +
                  field(m, frame::mission::FLEET_COMMANDERS) + field(m, frame::mission::CLOAKED);
    EXPECT_EQ(int(s.enemy.size()), enemies);
    EXPECT_EQ(s.raidersleft, enemies);
    EXPECT_EQ(s.totalenemy, enemies);
    for (auto& e : s.enemy) EXPECT_NE(e->kind, sector::Kind::Behemoth);

    // Each kind keeps its distance from everything placed before it.
    std::vector<std::pair<sector::ObjPtr, double>> placed;
    // The distance belongs to the newcomer: each object is judged by its own d against everything
    // already in the list, its own kind included. The distance stored in the pair is not used.
    auto check = [&](const sector::ObjList& list, std::function<double(const sector::ObjPtr&)> d) {
      for (auto& o : list) {
        for (auto& [earlier, _] : placed)
          EXPECT_FALSE(inBox(o, earlier, d(o))) << sector::wordOf(o->kind) << " " << o->index << " too close to " << sector::wordOf(earlier->kind);
        placed.push_back({o, d(o)});
      }
    };
    // These calls must keep the order of placement. Checked after the planets, a starbase would be
    // held to 4000 from planets that only had to keep 2000 from it.
    check(s.starbases, [](auto&) { return 4000.0; });
    check(s.planets, [](auto& o) { return o->kind == sector::Kind::Planet ? 2000.0 : 1000.0; });
    check(s.suns, [](auto&) { return 1000.0; });
    check(s.mines, [](auto&) { return 350.0; });
    check(s.enemy, [](auto&) { return 350.0; });
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorSetup, SetUpRedrawsTheSameSectorFromTheFixedClock) {
  std::vector<float> first;
  for (int run = 0; run < 2; ++run) {
    enter(5);
    std::vector<float> xs;
    for (auto& e : st().enemy) xs.push_back(e->sprite->x);
    // The floats are compared exactly: the same clock must give the same draws, so no tolerance is
    // allowed.
    if (run == 0) first = xs;
    else EXPECT_EQ(xs, first);
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorSetup, ShipStartsBesideTheFirstStarbaseAndPlayStartsTwoSecondsLater) {
  enter(1);
  auto& s = st();
  EXPECT_TRUE(s.pausemap);
  EXPECT_DOUBLE_EQ(s.timeleft, 12);
  // Rank 1 gives 2260 + 10 * 1 = 2270, and the two events below are due 0.36 and 0.6 after that.
  EXPECT_DOUBLE_EQ(s.epoch, 2270);
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_NEAR(s.events[0].timefromnow, 2270.36, 1e-9);
  EXPECT_NEAR(s.events[1].timefromnow, 2270.6, 1e-9);
  h->advance(300);
  ASSERT_TRUE(s.player);
  auto base = *s.starbases[0]->pos();
  EXPECT_FLOAT_EQ(s.player->x, base.x - 150);
  EXPECT_FLOAT_EQ(s.player->y, base.y - 150);
  EXPECT_TRUE(h->soundPlayed("sounds/welcome.mp3"));
  EXPECT_TRUE(s.pausemap);
  // 2100 ms have now passed since enter(). Still paused here and running at 2300 means the ship
  // was placed between 100 and 300 ms.
  h->advance(1800);
  EXPECT_TRUE(s.pausemap) << "2 s after the ship is placed, not before";
  h->advance(200);
  EXPECT_FALSE(s.pausemap);
}

TEST_F(ScenarioSectorSetup, ShipAndRankOutsideTheirRangesReadAsValidRows) {
  struct Case {
    int ship, rank;
    int shipRead, rankRead;
  };
  // Row 20 owned, so that choosing it flies it; row 19 is not, and reads as
  // the first owned one.
  frame::setField(frame::app().myShips[19], frame::ship::OWNED, "yes");
  frame::PlayerRecords(frame::app()).save(frame::Record::fleet);
  // A ship number out of range falls back to row 1 and is not clamped, so 25 reads as 1 and not as
  // 20. A rank is clamped to 1 to 13, so 20 reads as 13 and 0 as 1.
  for (Case c : {Case{25, 20, 1, 13}, Case{0, 0, 1, 1}, Case{-3, 7, 1, 7}, Case{20, 13, 20, 13}, Case{19, 5, 1, 5}}) {
    SCOPED_TRACE(std::to_string(c.ship) + "/" + std::to_string(c.rank));
    frame::app().shipselect = c.ship;
    frame::app().mySettings["rank"] = c.rank;
    enter(1);
    auto& row = frame::rowAt(frame::app().myShips, c.shipRead);
    // The energy total shows which ship row was really read, which works only where the rows'
    // totals differ.
    EXPECT_DOUBLE_EQ(st().maxenergy, frame::numField(row, 5) + frame::numField(row, 15));
    EXPECT_DOUBLE_EQ(st().epoch, 2260 + 10 * c.rankRead);
    EXPECT_EQ(sector::rankName(), frame::rankTitle(c.rankRead));
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorSetup, PlacementOnAFullMapStopsAfterItsDrawLimit) {
  enter(1);
  // Starbases every 3000 units leave no point outside every starbase box.
  for (int x = 0; x <= 16384; x += 3000)
    for (int y = 0; y <= 16384; y += 3000) sector::spawn({"starbase", double(x), double(y), 1, 0, 0, "starbases"});
  // With 3000 between starbases, every point lies within 1500 of one on each axis, well inside the
  // 4000 box, so no draw can succeed. The call must still return a point on the map; an endless
  // search would hang here.
  frame::Point p = sector::generatemapcoords(sector::Kind::Starbase);
  EXPECT_GE(p.x, 400);
  EXPECT_LE(p.x, 15900);
}

TEST_F(ScenarioSectorSetup, FromMissionThreeTheLastKillBringsTheBoss) {
  play(3);
  auto& s = st();
  size_t before = s.enemy.size();
  // Only the counter drops to zero. The enemies stay in the list, which is why the boss makes it
  // before + 1.
  s.raidersleft = 0;
  h->step(2);
  EXPECT_TRUE(s.thebehemoth);
  // The boss counts as a raider still to be destroyed, so the mission goes on until it is gone.
  EXPECT_EQ(s.raidersleft, 1);
  ASSERT_EQ(s.enemy.size(), before + 1);
  EXPECT_EQ(s.enemy.back()->kind, sector::Kind::Behemoth);
  EXPECT_EQ(s.enemy.back()->strength, 5000 + 750 * 3);
  bool klaxonTwice = false;
  // One loop means one repeat, so the sound is heard twice. The whole log is searched because
  // other sounds may be in it.
  for (auto& p : h->sounds())
    if (p.path == "sounds/klaxon.mp3" && p.loops == 1) klaxonTwice = true;
  EXPECT_TRUE(klaxonTwice);
  h->advance(600);
  EXPECT_NE(harness::widgetCaption(*h, "cmd").find("ANOMALY DETECTED IN"), std::string::npos);
  EXPECT_EQ(h->currentScene(), "startup");
}

TEST_F(ScenarioSectorSetup, InMissionTwoTheLastKillEndsTheMissionWithAWin) {
  play(2);
  // Copying the shared_ptr keeps the state alive once the scene drops its own; the reference from
  // st() would dangle by the last check.
  std::shared_ptr<sector::SectorState> s = sector::res()->state;  // read again after play has gone
  s->raidersleft = 0;
  h->runUntil([&] { return h->currentScene() == "missionend"; }, 15000, "the result scene");
  auto r = frame::loadTable2("missionend.json");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["win"], true);
  EXPECT_EQ((*r)["mission"], 2);
  EXPECT_FALSE(s->thebehemoth);
}

TEST(UnitSectorFigures, EnemyFiguresByKindRankMissionAndDifficulty) {
  struct Case {
    const char* kind;
    int r, m;
    const char* difficulty;
    double strength, firepower, shields;
  };
  // Easy halves strength and firepower (610 to 305, 150 to 75) and hard multiplies them by 1.5;
  // shields stay the same. Boss strength is 5000 + 750 per mission, capped at 30000: mission 33
  // gives 29750, and 34 would give 30500. The cap comes before the difficulty, so hard reaches
  // 45000.
  const Case cases[] = {
      {"raider", 1, 1, "normal", 610, 150, 500},        {"raider", 1, 1, "easy", 305, 75, 500},
      {"commander", 2, 10, "hard", 1650, 510, 1000},    {"fleetcommander", 13, 76, "normal", 5360, 2170, 3000},
      {"wraith", 5, 20, "odd", 1900, 700, 500},         {"behemoth", 1, 33, "normal", 29750, 800, 5000},
      {"behemoth", 1, 34, "normal", 30000, 800, 5000},  {"behemoth", 1, 76, "hard", 45000, 1200, 5000},
  };
  for (auto& c : cases) {
    auto f = sector::enemyFigures(sector::kindOf(c.kind), c.r, c.m, frame::difficultyOf(c.difficulty));
    EXPECT_DOUBLE_EQ(f.strength, c.strength) << c.kind << " " << c.m;
    EXPECT_DOUBLE_EQ(f.firepower, c.firepower) << c.kind << " " << c.m;
    EXPECT_DOUBLE_EQ(f.shields, c.shields) << c.kind;
  }
}

TEST(UnitSectorFigures, FramesOfBossAndEnemies) {
  // Boss frames repeat every 16 missions: 48 gives 16 and 76 gives 76 - 64 = 12. Mission 60 is an
  // exception, with 1 where the pattern would give 12.
  for (auto [m, f] : std::vector<std::pair<int, int>>{{17, 1}, {48, 16}, {60, 1}, {76, 12}, {3, 3}, {33, 1}})
    EXPECT_EQ(sector::bossFrame(m), f) << m;
  EXPECT_EQ(sector::enemyFrame(sector::Kind::Raider, 0), 1);
  EXPECT_EQ(sector::enemyFrame(sector::Kind::Wraith, 0), 1);
  EXPECT_EQ(sector::enemyFrame(sector::Kind::Commander, 2), 11);
  EXPECT_EQ(sector::enemyFrame(sector::Kind::FleetCommander, 7), 53);
  EXPECT_EQ(sector::enemyFrame(sector::Kind::Wraith, 7), 55);
  // Backgrounds start again after 40, so 41 gives 1 and 76 gives 36.
  for (auto [m, n] : std::vector<std::pair<int, int>>{{1, 1}, {40, 40}, {41, 1}, {76, 36}})
    EXPECT_EQ(sector::backgroundNumber(m), n) << m;
}

TEST_F(ScenarioSectorSetup, BattleTimeStartsAtHalfItsCapacity) {
  // Half is rounded down but is at least 1: 5 gives 2, while 1 and 0 both give 1.
  for (auto [cap, start] : std::vector<std::pair<int, int>>{{5, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {8, 4}}) {
    // shipselect counts from 1 and the vector from 0.
    auto& row = frame::app().myShips[size_t(frame::app().shipselect - 1)];
    frame::setField(row, frame::ship::BATTLE_COMPUTER, cap);
    // The bonus is cleared so that the capacity comes from cap alone.
    frame::setField(row, frame::ship::bonusField(7), 0);
    frame::saveTable2(frame::app().myShips, "sh.json");
    enter(1);
    EXPECT_DOUBLE_EQ(st().battletime, start) << cap;
    sector::removeScene();
    h->step(2);
  }
}
