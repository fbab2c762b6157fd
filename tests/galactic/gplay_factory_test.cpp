// The object factory and the spawners in a running sector: each kind's
// fields and picture, the placement keep-out, and the rings, calls and
// launches of the spawners.
#include <cmath>
#include <map>

#include "frame/records.h"
#include "galactic/world/factory.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/world/spawners.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;

// Each test runs in a live sector and reads its results from the global state behind gs(). A
// record is prepared with at(), adjusted by the test, then spawned through made(), which hands
// back the new object. A test that needs another sector warps there and lets the harness run on
// before it reads the lists, because a warp replaces their contents.
class ScenarioGalacticFactory : public GplayFixture {
protected:
  void SetUp() override {
    GplayFixture::SetUp();
    play();
  }
  // Relies on spawn() appending, so the new object is the last of its list. Only the enemy kind is
  // redirected to the enemy list; for a platform or a turret the caller must set objTable to that
  // list first, or the last entry of another list comes back.
  galactic::GalacticObject& made(const galactic::SpawnRecord& r) {
    galactic::spawn(r);
    return *gs().list(r.type == galactic::Kind::enemy ? galactic::ListId::enemy : r.objTable).back();
  }
  // Sets only kind and position; the other fields keep the record's defaults. With the default
  // objTable an object goes among the starbases, so kinds kept elsewhere need it set before the
  // spawn.
  galactic::SpawnRecord at(const char* type, double x = 30000, double y = 30000) {
    galactic::SpawnRecord r;
    r.type = galactic::namedKindOf(type);
    r.itemx = x;
    r.itemy = y;
    return r;
  }
};

// The pirate's two strengths grow at different rates with the sector: in sector 1 they are 10500
// and 10100. An expectation copied from one to the other would therefore fail.
TEST_F(ScenarioGalacticFactory, KindsGetTheirFieldsPicturesAndBodies) {
  int sector = galactic::currentSector();
  auto& pirate = made(at("pirate"));
  EXPECT_EQ(pirate.strength, 10000 + 500.0 * sector);
  EXPECT_EQ(pirate.originalstrength, 10000 + 100.0 * sector);
  EXPECT_EQ(pirate.friendly, 3);
  EXPECT_TRUE(pirate.healthBar1);
  EXPECT_TRUE(gs().sector.world->hasBody(*pirate.sprite));
  // The record asks for attitude 3, yet the shipyard comes out with 1: for this kind the stored
  // wish does not count.
  auto yardRecord = at("shipyard");
  yardRecord.friendly = 3;
  EXPECT_EQ(made(yardRecord).friendly, 1);

  auto gate = at("wormhole");
  // The index is the key into unlockedJumpgates. The second gate is spawned anew after the flag is
  // set, so the test covers the picture given at creation, not a change to a gate already
  // standing.
  gate.index = 77;
  EXPECT_FLOAT_EQ(made(gate).sprite->alpha, 0.1f) << "a gate not yet unlocked";
  frame::SettingsKeys(settings()).setPerObject("unlockedJumpgates", 77, 1);
  EXPECT_FLOAT_EQ(made(gate).sprite->alpha, 1.f);
  EXPECT_EQ(made(at("wormhole")).sprite->sheetFrame(), 60);

  auto pod = made(at("cargo")).sprite;
  EXPECT_EQ(pod->sequence(), "cargo");
  // The same kind gets another picture sequence through its image number alone: left at the
  // default it is a pod, with 5 it is a person.
  auto person = at("cargo");
  person.image = 5;
  EXPECT_EQ(made(person).sprite->sequence(), "astronuts");
  auto traffic = at("traffic");
  // 16 lies outside the frames accepted below, 1 to 13, so the number is not used directly as the
  // frame. The asteroid's 12, by contrast, is kept as its sheet frame.
  traffic.image = 16;
  traffic.objTable = galactic::ListId::traffic;
  int frame = made(traffic).sprite->frame();
  EXPECT_GE(frame, 1);
  EXPECT_LE(frame, 13);
  auto rock = at("asteroid");
  rock.image = 12;
  rock.objTable = galactic::ListId::asteroids;
  auto& a = made(rock);
  EXPECT_GE(a.mapSize, 36);
  EXPECT_LE(a.mapSize, 100);
  EXPECT_EQ(a.sprite->sheetFrame(), 12);
  EXPECT_EQ(*gs().sector.world->bodyType(*a.sprite), eng::physics::BodyType::Static);
  auto platform = at("platform");
  // The home given in the record must arrive as planetID, the field that ties a platform to its
  // base.
  platform.homePlanet = 2;
  platform.objTable = galactic::ListId::enemy;
  auto& p = made(platform);
  EXPECT_EQ(p.planetID, 2);
  EXPECT_FALSE(gs().sector.world->hasBody(*p.sprite)) << "platforms have no body";
  // A capital ship keeps a slot but is never placed.
  auto before = gs().sector.starbases.size();
  EXPECT_TRUE(galactic::spawn(at("ship")));
  EXPECT_EQ(gs().sector.starbases.size(), before + 1);
  EXPECT_FALSE(gs().sector.starbases.back()->alive());
}

TEST_F(ScenarioGalacticFactory, EnemyShipsKeepTheirHeadingAndAreCountedOutsideTraining) {
  galactic::EnemyRecord r;
  r.itemx = r.itemy = 31000;
  r.rotation = 135;
  r.planetID = 0;
  // Far beyond the sheet on purpose: the expected frame is 64, so an oversized number from a
  // record cannot select a picture that does not exist.
  r.image = 500;
  int before = gs().sector.totalenemy;
  auto& e = galactic::spawnEnemy(r);
  EXPECT_FLOAT_EQ(e.sprite->rotation, 135);
  EXPECT_EQ(e.sprite->sheetFrame(), 64) << "a frame beyond the sheet is kept on it";
  EXPECT_EQ(e.velX, 0);
  EXPECT_TRUE(e.shield && !e.shield->isVisible);
  EXPECT_EQ(gs().sector.totalenemy, before + 1);
  galactic::warpToNewSector(40);
  h->advance(100);
  // Read again because the warp has put another sector's count in place of the first. Sector 40 is
  // the training sector, and the destination set next is what keeps the ship out of the total.
  before = gs().sector.totalenemy;
  r.destination = 3;
  galactic::spawnEnemy(r);
  EXPECT_EQ(gs().sector.totalenemy, before) << "a training-sector ship flying somewhere is not counted";
}

TEST_F(ScenarioGalacticFactory, RandomPointsKeepClearOfPlacedObjects) {
  // The points are random, so one draw would prove little; 200 draws give a broken keep-out a fair
  // chance to show.
  for (int i = 0; i < 200; ++i) {
    auto p = galactic::generatemapcoords(galactic::Kind::mine);
    EXPECT_GE(p.x, 8000);
    EXPECT_LE(p.x, 56000);
    for (auto& d : gs().sector.tileMap->listMapSprites()) {
      auto q = d->position();
      if (!q) continue;
      // The keep-out is a square, not a circle: a point fails only when both gaps are under 350.
      // One lying 400 away in x and 0 in y is allowed.
      EXPECT_FALSE(std::abs(q->x - p.x) < 350 && std::abs(q->y - p.y) < 350) << d->name;
    }
  }
  for (int i = 0; i < 50; ++i) {
    auto w = galactic::generateWreckCoords();
    EXPECT_GT(std::hypot(w.x - 32000, w.y - 32000), 20000);
  }
}

TEST_F(ScenarioGalacticFactory, CalledShipsRingThePlayerOrFlankTheEscort) {
  auto me = *gs().ship.player->position();
  const auto* cls = gs().content->enemyClass(1);
  struct Case {
    int count;
    double radius;
  };
  // The ring widens in steps with the number called: 3 ships stand at 800, 4 at 1100 and 10 at
  // 1550. Only the first ship of each call is measured, against the player's position taken at the
  // start; no time passes in between.
  for (Case c : {Case{3, 800}, Case{4, 1100}, Case{10, 1550}}) {
    size_t first = gs().sector.enemy.size();
    galactic::createEnemy(c.count, 1, 0, false);
    ASSERT_EQ(gs().sector.enemy.size(), first + size_t(c.count));
    auto p = *gs().sector.enemy[first]->pos();
    EXPECT_NEAR(std::hypot(p.x - me.x, p.y - me.y), c.radius, 1) << c.count << " ships";
  }
  size_t first = gs().sector.enemy.size();
  galactic::createEnemy(0, 1);
  EXPECT_EQ(gs().sector.enemy.size(), first);
  // The last argument weakens the hull but not the guns: a class with a hull of 1000 would give a
  // strength of 400, shields left out, and its full firepower.
  galactic::createEnemy(1, 1, 0, true);
  EXPECT_DOUBLE_EQ(gs().sector.enemy.back()->strength, cls->hull * 0.4);
  EXPECT_DOUBLE_EQ(gs().sector.enemy.back()->firepower, cls->firepower);

  auto civvy = at("civvy", 20000, 20000);
  galactic::spawn(civvy);
  // Slots count from 1, so the list's size right after the spawn is the civvy's own slot. With a
  // contact set, the called ships are placed by it instead of around the player, the last of two
  // at 19700, 20300.
  gs().play.playercontact = int(gs().sector.starbases.size());
  size_t rows = gs().sector.contacts.size();
  galactic::createEnemy(2, 1);
  auto p = *gs().sector.enemy.back()->pos();
  EXPECT_FLOAT_EQ(p.x, 20000 - 300);
  EXPECT_FLOAT_EQ(p.y, 20000 + 300);
  ASSERT_EQ(gs().sector.contacts.size(), rows + 2);
  EXPECT_EQ(gs().sector.contacts.back().escorted, gs().play.playercontact);
}

TEST_F(ScenarioGalacticFactory, PlatformRingsAndPirateLaunches) {
  size_t first = gs().sector.enemy.size();
  // The last argument is the number of points. Each adds a platform and then its turret, so the
  // entries alternate from `first` on.
  galactic::spawnPlatforms(30000, 30000, 1, 3, 5);
  ASSERT_EQ(gs().sector.enemy.size(), first + 10) << "a platform and a turret at each of five points";
  EXPECT_EQ(gs().sector.enemy[first]->type, galactic::Kind::platform);
  EXPECT_EQ(gs().sector.enemy[first + 1]->type, galactic::Kind::turret);
  EXPECT_EQ(gs().sector.enemy[first + 1]->friendly, 3);
  // Set before the spawn, so that a scaled strength would show. By the formula for ordinary
  // sectors, checked further down, hard would give (1000 + 200 * 40) * 1.4 = 12600 here instead of
  // 500.
  settings()["difficulty"] = "hard";
  galactic::warpToNewSector(40);
  h->advance(100);
  galactic::spawnPlatforms(30000, 30000, 1, 2, 3);
  EXPECT_EQ(gs().sector.enemy.back()->type, galactic::Kind::turret);
  EXPECT_EQ(gs().sector.enemy.back()->strength, 500) << "training platforms on every difficulty";

  galactic::warpToNewSector(37);
  h->step();
  auto base = at("pirate", 25000, 25000);
  galactic::spawn(base);
  int slot = int(gs().sector.starbases.size());
  // Repeated because launches vary: the two speed parts may add up to anything from 9 to 21, and
  // each launch must have somewhere to go.
  for (int i = 0; i < 20; ++i) {
    galactic::spawnEnemyTraffic(slot);
    auto& o = *gs().sector.enemy.back();
    EXPECT_TRUE(o.pirateLaunch && o.accelerate);
    EXPECT_GT(o.destination, 0);
    EXPECT_NEAR(std::abs(o.velX) + std::abs(o.velY), 15, 6);
  }
  gs().mission.missionIndex = 3;
  size_t n = gs().sector.enemy.size();
  galactic::spawnEnemyTraffic(slot);
  EXPECT_EQ(gs().sector.enemy.size(), n) << "no launches during a mission";
}

TEST_F(ScenarioGalacticFactory, TransportsLeaveOnlyFreedSectors) {
  // The first call must add nothing while the sector's flag is unset; the same call after the flag
  // is set adds all four, so the flag alone makes the difference.
  galactic::createTraffic(4);
  EXPECT_TRUE(gs().sector.traffic.empty());
  frame::SettingsKeys(settings()).setPerObject("unlockedSystems", galactic::currentSector(), 1);
  galactic::createTraffic(4);
  ASSERT_EQ(gs().sector.traffic.size(), 4u);
  auto& t = *gs().sector.traffic.front();
  EXPECT_TRUE(t.leaving);
  EXPECT_GT(t.destination, 0);
  h->advance(400);
  EXPECT_FALSE(t.leaving);
}

// Collisions and taps find their object through the picture's link: every
// list's pictures lead back to their own object, a stale or foreign picture
// to none, and a slot refilled on a new visit never to the old object.
TEST_F(ScenarioGalacticFactory, APictureLeadsToItsOwnObjectOnly) {
  auto& s = gs();
  for (auto& [kind, list] : std::initializer_list<std::pair<const char*, galactic::ListId>>{
           {"planet", galactic::ListId::starbases}, {"asteroid", galactic::ListId::asteroids},
           {"mine", galactic::ListId::mines}, {"cargo", galactic::ListId::cargoes},
           {"traffic", galactic::ListId::traffic}, {"turret", galactic::ListId::enemy}}) {
    // The list has to be named for each kind, since made() reads the object back from there.
    auto r = at(kind);
    r.objTable = list;
    auto& o = made(r);
    EXPECT_EQ(galactic::objectOf(o.sprite), &o) << kind;
  }
  galactic::EnemyRecord e;
  e.itemx = e.itemy = 31000;
  auto& ship = galactic::spawnEnemy(e);
  EXPECT_EQ(galactic::objectOf(ship.sprite), &ship);
  EXPECT_EQ(galactic::objectOf(ship.shield), nullptr) << "the shield picture stands for nothing";
  EXPECT_EQ(galactic::objectOf(s.ship.player), nullptr);
  // Taken before the warp, because the ship belongs to the sector about to be left. The target is
  // always a different sector: 3 when already in 2, otherwise 2.
  auto old = ship.sprite;
  size_t slot = size_t(ship.index);
  galactic::warpToNewSector(galactic::currentSector() == 2 ? 3 : 2);
  h->advance(100);
  while (gs().sector.enemy.size() < slot) galactic::spawnEnemy(e);
  // The new list now reaches the old slot number, so a lookup by number alone would find the
  // newcomer. The old picture must still lead to nothing.
  ASSERT_NE(galactic::objectOf(gs().sector.enemy[slot - 1]->sprite), nullptr);
  EXPECT_EQ(galactic::objectOf(old), nullptr) << "a picture of the sector left behind, its slot refilled";
}

// The words of the tables and the saved sector come back from their kinds;
// a word no kind has keeps its text.
TEST(GalacticKinds, WordsAndKindsMeetBothWays) {
  for (const char* w : {"planet", "base", "shipyard", "funbase", "pirate", "wormhole", "hole", "sun", "ship",
                        "asteroid", "metal", "wreck", "missionWreck", "civvy", "traffic", "platform", "turret",
                        "mine", "crystal", "cargo", "missionCargo", "beacon", "collider", "enemy", "player",
                        "torpedo", "torpedo2", "utorpedo", "ttorpedo", "turrettorpedo", "ktorpedo", "done"}) {
    EXPECT_NE(galactic::kindOf(w), galactic::Kind::unknown) << w;
    EXPECT_EQ(galactic::wordOf(galactic::kindOf(w)), w);
  }
  // The result compares equal to the unknown kind but carries its word along, which is how
  // "frigate" survives the way back.
  auto stranger = galactic::namedKindOf("frigate");
  EXPECT_EQ(stranger, galactic::Kind::unknown);
  EXPECT_EQ(galactic::wordOf(stranger), "frigate");
  for (const char* w : {"agressive", "normal", "chicken", "training", "return to base"})
    EXPECT_EQ(galactic::wordOf(galactic::agressionOf(w)), w);
  EXPECT_EQ(galactic::agressionOf(""), galactic::Agression::none);
  EXPECT_EQ(galactic::wordOf(galactic::Agression::none), "");
}

// Pirates launched in sector 37 draw their class from 37..40 capped at 39, so
// 39 comes up half the time; their hull follows the difficulty.
TEST_F(ScenarioGalacticFactory, PirateClassesCapAtThirtyNineAndHullFollowsTheDifficulty) {
  galactic::warpToNewSector(37);
  h->step();
  auto base = at("pirate", 25000, 25000);
  galactic::spawn(base);
  int slot = int(gs().sector.starbases.size());
  const auto& c = *gs().content;
  struct Case {
    const char* difficulty;
    double factor;
  };
  for (const Case& d : {Case{"easy", 0.3}, Case{"normal", 0.5}, Case{"hard", 1}}) {
    SCOPED_TRACE(d.difficulty);
    settings()["difficulty"] = d.difficulty;
    std::map<int, int> classes;
    // Half of 60 is 30, and the bounds below allow 18 to 42. That is about three standard
    // deviations (one is near 3.9), so chance rarely fails the test.
    const int launches = 60;
    for (int i = 0; i < launches; ++i) {
      galactic::spawnEnemyTraffic(slot);
      auto& o = *gs().sector.enemy.back();
      int found = 0;
      // A launched pirate does not name its class, so it is recognised by its values: half the
      // class's xp and reward, its full shields, and hull plus shields times the factor. With 1000
      // and 200 on easy the strength would be 360.
      for (int k = 37; k <= 39 && !found; ++k) {
        const auto* row = c.enemyClass(k);
        if (row && o.xp == row->xp / 2 && o.reward == row->reward / 2 && o.shields == row->shields &&
            o.strength == (row->hull + row->shields) * d.factor)
          found = k;
      }
      ASSERT_GT(found, 0) << "launch " << i << ": no class of 37 to 39 gives strength " << o.strength;
      ++classes[found];
    }
    EXPECT_GE(classes[39], launches / 2 - 12);
    EXPECT_LE(classes[39], launches / 2 + 12);
    EXPECT_GT(classes[37] + classes[38], 0);
  }
}

TEST_F(ScenarioGalacticFactory, DefenderShipsAndPlatformsFollowTheSectorAndTheDifficulty) {
  galactic::warpToNewSector(5);
  h->step();
  auto home = at("planet", 25000, 25000);
  galactic::spawn(home);
  int slot = int(gs().sector.starbases.size());
  const auto* row = gs().content->enemyClass(5);
  ASSERT_NE(row, nullptr);
  struct Case {
    const char* difficulty;
    double defender, platform;
  };
  // An unknown word builds them as hard does.
  for (const Case& d :
       {Case{"easy", 0.2, 0.75}, Case{"normal", 0.3, 1}, Case{"hard", 1, 1.4}, Case{"insane", 1, 1.4}}) {
    SCOPED_TRACE(d.difficulty);
    settings()["difficulty"] = d.difficulty;
    // Defenders use factors of their own, 0.2 and 0.3 where launched pirates have 0.3 and 0.5; the
    // two agree only on hard.
    galactic::spawnPlanetaryDefenseShip(slot, 25000, 25000, 5);
    auto& ship = *gs().sector.enemy.back();
    EXPECT_DOUBLE_EQ(ship.strength, (row->hull + row->shields) * d.defender);
    EXPECT_EQ(ship.shields, row->shields);
    EXPECT_EQ(ship.xp, row->xp) << "defenders pay in full";
    EXPECT_EQ(ship.planetID, slot);
    EXPECT_FALSE(ship.inMission.has_value()) << "a defender carries no mission mark";
    EXPECT_EQ(ship.agression, galactic::Agression::agressive);
    galactic::spawnPlatforms(30000, 30000, slot, 3, 2);
    // Two points give four objects, so the last four entries are exactly this round's. In sector 5
    // the base is 2000, making 1500, 2000 or 2800 by difficulty, while firepower stays at 850.
    for (int back = 1; back <= 4; ++back) {
      auto& o = *gs().sector.enemy[gs().sector.enemy.size() - size_t(back)];
      EXPECT_DOUBLE_EQ(o.strength, (1000 + 200.0 * 5) * d.platform) << "from the back " << back;
      EXPECT_EQ(o.firepower, 100 + 150.0 * 5) << "from the back " << back;
    }
  }
}

// A circle field ignores its radius and lies on 8000; only 99 points are
// filled; an asteroid's hull grows with the flown ship.
TEST_F(ScenarioGalacticFactory, AsteroidFieldsRadiusCapAndStrength) {
  galactic::AsteroidField f;
  f.tempX = 32000;
  f.tempY = 32000;
  f.radius = 300;
  f.fieldType = galactic::FieldShape::circle;
  // Steps of 30 degrees from 0 to 360 with both ends included make 13 asteroids, the last on top
  // of the first.
  f.numPoints = 12;
  f.numAsteroidsPerPoint = 1;
  f.type = galactic::FieldContent::asteroids;
  size_t first = gs().sector.asteroids.size();
  galactic::spawnAsteroids(f);
  ASSERT_EQ(gs().sector.asteroids.size(), first + 13) << "a full circle of 12 fills angle 0 twice";
  for (size_t i = first; i < gs().sector.asteroids.size(); ++i) {
    auto p = *gs().sector.asteroids[i]->pos();
    EXPECT_NEAR(std::hypot(p.x - 32000, p.y - 32000), 8000, 1);
    EXPECT_EQ(gs().sector.asteroids[i]->strength, 1000) << "ship 1";
  }

  f.fieldType = galactic::FieldShape::line;
  f.tempX2 = 40000;
  f.tempY2 = 32000;
  f.numPoints = 150;
  f.numAsteroidsPerPoint = 2;
  // The array counts from 0, so entry 9 is ship 10. The assert below makes sure the choice took
  // effect, because the expected strength of 3700 depends on it.
  frame::setField(frame::app().myGShips[9], frame::gship::OWNED, "yes");
  frame::app().shipselect = 10;
  ASSERT_EQ(galactic::currentShipIndex(), 10);
  // Moved past the circle's asteroids, which were built for ship 1 with 1000 and would fail the
  // check for 3700.
  first = gs().sector.asteroids.size();
  galactic::spawnAsteroids(f);
  ASSERT_EQ(gs().sector.asteroids.size(), first + 2 * 99) << "points past the 99th stay empty";
  for (size_t i = first; i < gs().sector.asteroids.size(); ++i) EXPECT_EQ(gs().sector.asteroids[i]->strength, 3700);
  // Points lie 8000 / 150, about 53.3, apart, so 99 steps reach x = 37280, well short of the
  // line's end at 40000.
  EXPECT_LE(gs().sector.asteroids.back()->pos()->x, 32000 + 99 * (8000.0 / 150) + 1) << "the 100th point is never filled";
}
