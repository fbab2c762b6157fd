// The ship's damage model, its collision dispatch, death and respawn.
#include <cmath>
#include <functional>
#include <iostream>

#include "engine/tilemap/tilemap.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "galactic/flight/listeners.h"
#include "galactic/services/console.h"
#include "galactic/services/status.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/panels.h"
#include "harness/widget_harness.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

class ScenarioGalacticDamage : public CombatFixture {
protected:
  // Sets the hull and its maximum to the same figure, so the ship starts whole and the hull lost
  // is simply that figure minus the hull left. A status of 1 means lowered shields and 2 raised
  // ones.
  void setShip(double shields, double maxshields, double hull, int status) {
    auto& s = gs();
    s.ship.shields = shields;
    s.ship.maxshields = maxshields;
    s.ship.shiphull = s.ship.maxhull = hull;
    s.ship.shieldStatus = status;
  }
  // Adds up the damage of all ship systems; the sum is kept as a double and cut to a whole number
  // at the end.
  int systemPoints() {
    double n = 0;
    for (double d : gs().ship.damageArray) n += d;
    return int(n);
  }
};

TEST(UnitGalacticDamage, FactorsByDifficultyAndTraining) {
  struct Case {
    const char* difficulty;
    int sector;
    double hull, shield;
  };
  // An unknown difficulty word counts as hard. Sector 40 is the training sector, where both
  // factors are 0.1 even on hard.
  for (const Case& c : {Case{"easy", 3, 0.1, 0.75}, Case{"normal", 3, 0.25, 1}, Case{"hard", 3, 0.4, 1.25},
                        Case{"odd", 3, 0.4, 1.25}, Case{"hard", 40, 0.1, 0.1}}) {
    auto f = galactic::damageFactors(frame::difficultyOf(c.difficulty), c.sector);
    EXPECT_DOUBLE_EQ(f.hull, c.hull) << c.difficulty << c.sector;
    EXPECT_DOUBLE_EQ(f.shield, c.shield) << c.difficulty << c.sector;
  }
}

TEST_F(ScenarioGalacticDamage, OneHitByShieldState) {
  // On normal the hull factor is 0.25 and the shield factor 1, so a hit of 100 has a hull share of
  // 25 and a shield share of 100.
  frame::SettingsKeys(settings()).setDifficulty("normal");
  // Raised shields at 1000 take the hit alone. At 400 they still lose 100, but the hull share of
  // 25 comes through. Lowered shields at 400 keep their points while the hull loses 50. With 0
  // lowered or 10 raised the hull takes both shares, 25 + 100 = 125. In the last three cases the
  // ship's systems are damaged as well.
  struct Case {
    double shields;
    int status;
    double shieldsAfter, hullLost;
    int systemPoints;
  };
  // A hit of 100 on normal against 2000 of shields and 1000 of hull.
  for (const Case& c : {Case{1000, 2, 900, 0, 0}, Case{400, 2, 300, 25, 0}, Case{400, 1, 400, 50, 3},
                        Case{0, 1, 0, 125, 3}, Case{10, 2, 0, 125, 3}}) {
    SCOPED_TRACE(std::to_string(c.shields) + " status " + std::to_string(c.status));
    // Damage to the systems adds up from hit to hit, so it is cleared before each case.
    gs().ship.damageArray = {};
    setShip(c.shields, 2000, 1000, c.status);
    galactic::addDamage(100);
    EXPECT_DOUBLE_EQ(gs().ship.shields, c.shieldsAfter);
    EXPECT_DOUBLE_EQ(1000 - gs().ship.shiphull, c.hullLost);
    EXPECT_EQ(systemPoints(), c.systemPoints);
  }
  // The last case emptied raised shields, and the cell must then show the icon for lowered ones.
  EXPECT_EQ(gui::cell("RBAR", 1)->icon, 177);
}

TEST_F(ScenarioGalacticDamage, TheFatalHitEndsTheLifeAndTheShipReturnsAtTheYardWhole) {
  auto& s = gs();
  int yard = 0;
  // Keeps the first shipyard found. An index of 0 stands for none, which the ASSERT below rules
  // out.
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::shipyard && !yard) yard = o->index;
  ASSERT_GT(yard, 0) << "the start sector has a shipyard";
  // A shot still in flight, so that the empty torpedo table after the death shows that dying
  // clears it.
  shot("utorpedo", {100, 100});
  // With a hull of 10 and no shields the hit of 1000 is fatal on each difficulty: even the
  // smallest hull factor, 0.1, makes it 100.
  setShip(0, 2000, 10, 1);
  double deaths = setting("deaths");
  galactic::addDamage(1000);
  EXPECT_TRUE(s.play.theygotme);
  EXPECT_EQ(setting("deaths"), deaths + 1);
  EXPECT_TRUE(s.sector.torpedotable.empty());
  double hull = s.ship.shiphull;
  galactic::addDamage(1000);
  EXPECT_EQ(s.ship.shiphull, hull) << "a hit after death is ignored";

  // The times bracket the road back: at 1400 ms the ship is still dead, and 4400 ms later it is
  // docked. Other tests here write the same road as 1500 + 4000 and a margin of 300.
  h->advance(1400);
  EXPECT_TRUE(s.play.theygotme);
  h->advance(4400);
  EXPECT_FALSE(s.play.theygotme);
  EXPECT_TRUE(s.ship.docked);
  EXPECT_EQ(s.windows.objectSelect, (galactic::Selection{galactic::SelectionKind::shipyard, base(yard).id}));
  EXPECT_EQ(s.ship.shiphull, s.ship.maxhull);
  EXPECT_TRUE(gui::exists("WIN_SHIPYARD"));
  h->step(3);
  auto p = *s.ship.player->position(), y = *base(yard).pos();
  // The ship must lie on the yard itself and not merely count as docked there.
  EXPECT_NEAR(p.x, y.x, 1);
  EXPECT_NEAR(p.y, y.y, 1);
}

TEST_F(ScenarioGalacticDamage, WithoutAYardTheDeathRoadEndsAtTheHubWithItsMusic) {
  auto& s = gs();
  // Turning each shipyard into a base leaves the dead ship no place to return to, so the road has
  // to end in another scene.
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::shipyard) o->type = galactic::Kind::base;
  // Set by hand so that the last check can tell whether the way to the hub changed it.
  frame::app().backgroundMusicChannel = 24;
  setShip(0, 2000, 10, 1);
  galactic::addDamage(1000);
  // The two waits of the usual road back, then 4100 ms more for the change to the hub.
  h->advance(1500 + 4000 + 4100);
  h->step(3);
  EXPECT_EQ(h->currentScene(), "shipselect");
  EXPECT_NE(frame::app().backgroundMusicChannel, 24);
}

TEST_F(ScenarioGalacticDamage, DyingInAMissionCountsOnlyTheMissionShipsStillFlying) {
  auto& s = gs();
  auto far = ship();
  far.x += 9000;
  auto& a = addShip(far);
  auto& b = addShip({far.x + 300, far.y});
  a.inMission = b.inMission = 4;
  // A kill would both mark the ship and lower the count, so the test does both by hand. The end of
  // the life must then take off only the other mission ship, which is why the count drops by 1 and
  // not by 2.
  b.isdead = true;  // killed earlier; it left the count then
  --s.sector.totalenemy;
  galactic::SpawnRecord w;
  w.type = galactic::Kind::missionWreck;
  w.itemx = far.x;
  w.itemy = far.y + 3000;
  galactic::spawn(w);
  // A spawned object goes to the end of the list, so it is fetched before the next spawn. The
  // reference is to the object itself and not to its place in the list, which may move as the list
  // grows.
  auto& mw = *s.sector.starbases.back();
  // Only the kind is changed, so both wrecks lie on the same spot. The mission wreck must go and
  // the ordinary one must stay because of their kind alone.
  w.type = galactic::Kind::wreck;
  galactic::spawn(w);
  auto& salvage = *s.sector.starbases.back();
  s.mission.missionID = 4;
  // Must still be 1 at the end: failing the mission by dying leaves this value as it is.
  settings()["reputation"] = 1;
  int before = s.sector.totalenemy;
  galactic::theendding();
  EXPECT_EQ(s.sector.totalenemy, before - 1);
  EXPECT_FALSE(mw.alive());
  EXPECT_TRUE(salvage.alive());
  EXPECT_EQ(setting("reputation"), 1);
  EXPECT_EQ(s.mission.missionID, 0);
}

TEST_F(ScenarioGalacticDamage, DyingInAMissionLetsGoOfAMissionShipInFocusSoTheNextTargetIsTaken) {
  auto& s = gs();
  galactic::closeCharacterWindow();
  // The raider belongs to the mission and goes when it fails. The ship on the other side does not,
  // so one target is left for the new focus.
  auto& raider = addShip(away(900));
  auto& local = addShip(away(-1500));
  raider.inMission = 4;
  s.mission.missionID = 4;
  // Puts the focus on the very ship that the failed mission takes away.
  s.sector.enemywithfocus = raider.index;
  setShip(0, 0, 10, 2);
  galactic::addDamage(1000);
  // Just past the 1500 ms at which this life ends, but well before the ship returns, so the state
  // in between can be looked at.
  h->advance(1600);  // the end of this life
  ASSERT_EQ(s.mission.missionID, 0) << "the mission failed";
  ASSERT_TRUE(raider.isdead);
  EXPECT_NE(s.sector.enemywithfocus, raider.index) << "no focus on a ship that is gone";
  h->advance(300);
  auto* focus = galactic::at(s.sector.enemy, s.sector.enemywithfocus);
  // The focus may name an empty slot, which gives null here, so this is checked before the ship is
  // read.
  ASSERT_TRUE(focus) << "the refocus takes a target";
  // Any ship that still flies is accepted. The one added above is only named as an example in the
  // message.
  EXPECT_TRUE(!focus->isdead && focus->alive()) << "one still flying, such as slot " << local.index;
}

TEST_F(ScenarioGalacticDamage, ShotsMinesAndAsteroidsGoThroughTheDispatch) {
  auto& s = gs();
  frame::SettingsKeys(settings()).setDifficulty("normal");
  struct Case {
    std::string kind;
    double damage;
  };
  // The damage of a shot grows with the ship and the rank, so both are read instead of assumed.
  // Ship index 1 and rank 2 give 60 + 15 + 10 = 85.
  int shipselect = galactic::currentShipIndex(), rank = galactic::rank();
  for (const Case& c : {Case{"utorpedo", 60 + 15.0 * shipselect + 5.0 * rank},
                        Case{"ttorpedo", 60 + 15.0 * shipselect + 5.0 * rank}, Case{"torpedo", 0},
                        Case{"turrettorpedo", 0}}) {
    SCOPED_TRACE(c.kind);
    // Empty shields let the whole hit reach the hull, and the large hull survives it, so the loss
    // can be read off exactly.
    setShip(0, 2000, 100000, 2);
    auto p = shot(c.kind, {100, 100});
    galactic::onPlayerCollision(event(s.ship.player, p));
    EXPECT_DOUBLE_EQ(100000 - s.ship.shiphull, c.damage);
  }
  // A mine leaves the map with a bang at it and at the ship; an asteroid is
  // knocked away with sparks and stops the ship.
  struct Obstacle {
    std::string kind;
    galactic::ListId list;
    double damage;
    std::string sound;
    std::string effect;
  };
  for (const Obstacle& c : {Obstacle{"mine", galactic::ListId::mines, 500 + 100.0 * shipselect,
                                     "sounds/warpstop.mp3", "smallexplosion"},
                            Obstacle{"asteroid", galactic::ListId::asteroids, 100 + 50.0 * shipselect,
                                     "sounds/asteroidcrunch.mp3", "sparks"}}) {
    SCOPED_TRACE(c.kind);
    setShip(0, 2000, 100000, 2);
    galactic::SpawnRecord r;
    r.type = galactic::namedKindOf(c.kind);
    r.itemx = ship().x + 150;
    r.itemy = ship().y;
    // Names the list the object is put into; the test then finds it at the end of that same list.
    r.objTable = c.list;
    galactic::spawn(r);
    auto& o = *s.list(c.list).back();
    // Copied before the collision, because the object may be gone or on the move when its effect
    // is looked for.
    auto at = *o.pos();
    // Chosen so that thirds come out even: the asteroid must leave with a third of each part, 9 /
    // 3 = 3 and -6 / 3 = -2, while the ship stops.
    s.ship.playerVelX = 9;
    s.ship.playerVelY = -6;
    // Remembers how many effects there were, so that only those added by this collision are
    // counted.
    size_t fx = s.sector.eTable.size();
    galactic::onPlayerCollision(event(s.ship.player, o.sprite));
    EXPECT_DOUBLE_EQ(100000 - s.ship.shiphull, c.damage);
    EXPECT_TRUE(h->soundPlayed(c.sound));
    int atObject = 0;
    for (size_t i = fx; i < s.sector.eTable.size(); ++i) {
      auto sp = std::dynamic_pointer_cast<eng::Sprite>(s.sector.eTable[i]);
      // The cast gives null for anything that is not a sprite, and such an entry counts as 0. A
      // mine also sets off a bang at the ship, but that one is 150 away and does not match the
      // place.
      atObject += sp && sp->sequence() == c.effect && std::hypot(sp->x - at.x, sp->y - at.y) < 1;
    }
    EXPECT_EQ(atObject, 1) << "its effect at the object";
    if (c.kind == "mine") {
      EXPECT_FALSE(o.alive()) << "a mine is spent";
    } else {
      EXPECT_TRUE(o.alive());
      EXPECT_DOUBLE_EQ(o.velX, 3);
      EXPECT_DOUBLE_EQ(o.velY, -2);
      EXPECT_EQ(s.ship.playerVelX, 0);
      EXPECT_EQ(gui::caption("cmd"), "We collided with an asteroid!");
    }
  }
  // Paused or docked, nothing arrives at all.
  setShip(0, 2000, 100000, 2);
  // The docked and the paused case each get a shot that would cost hull in flight. One flag is
  // cleared before the next is set, so each has to hold off the shot by itself.
  s.ship.docked = true;
  galactic::onPlayerCollision(event(s.ship.player, shot("utorpedo", {100, 100})));
  s.ship.docked = false;
  s.play.pausemap = true;
  galactic::onPlayerCollision(event(s.ship.player, shot("utorpedo", {100, 100})));
  s.play.pausemap = false;
  EXPECT_EQ(s.ship.shiphull, 100000);
}

TEST_F(ScenarioGalacticDamage, ASunBurnsEveryOneAndAHalfSecondsUntilLeftAndDockingEndsIt) {
  auto& s = gs();
  // The burn alone: with the frame loop off the shields do not recharge between burns.
  galactic::stopListeners();
  frame::SettingsKeys(settings()).setDifficulty("normal");
  galactic::SpawnRecord r;
  r.type = galactic::Kind::sun;
  r.itemx = 5000;
  r.itemy = 5000;
  galactic::spawn(r);
  auto sun = s.sector.starbases.back()->sprite;
  setShip(0, 2000, 100000, 1);
  galactic::onPlayerCollision(event(s.ship.player, sun));
  galactic::onPlayerCollision(event(s.ship.player, sun));  // a second touch starts no second timer
  // Burns come at 1500, 3000 and 4500 ms, so exactly three fall into this time. A second timer
  // from the repeated touch would double them.
  h->advance(4600);
  // Each burn is a hit of 200: 50 to the hull and 200 that the shields do not take, so 250 a burn
  // and 750 in all.
  EXPECT_DOUBLE_EQ(100000 - s.ship.shiphull, 3 * (200 * 0.25 + 200));  // lowered and empty: the hull takes both shares
  galactic::onPlayerCollision(event(s.ship.player, sun, 1, 1, "ended"));
  // Taken after the contact has ended. The next 3000 ms would have room for two more burns if the
  // timer were still running.
  double hull = s.ship.shiphull;
  h->advance(3000);
  EXPECT_EQ(s.ship.shiphull, hull);

  // Docking ends the radiation as leaving would.
  galactic::onPlayerCollision(event(s.ship.player, sun));
  s.windows.objectSelect = {galactic::SelectionKind::shipyard, 0};
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::shipyard) s.windows.objectSelect = {galactic::SelectionKind::shipyard, o->id};
  // Docking is refused at speed, so the ship is stopped first.
  s.ship.playerVelX = s.ship.playerVelY = 0;
  galactic::dockingRequest();
  ASSERT_TRUE(s.ship.docked);
  hull = s.ship.shiphull;
  h->advance(3000);
  EXPECT_EQ(s.ship.shiphull, hull);
  EXPECT_FALSE(s.play.sunCollision);
}

TEST_F(ScenarioGalacticDamage, DockingRequestRefusals) {
  auto& s = gs();
  int yardId = 0;
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::shipyard) yardId = o->id;
  s.windows.objectSelect = {galactic::SelectionKind::shipyard, yardId};
  // The limit lies just here: 6 is refused, while 5.9 is accepted at the end of the test.
  s.ship.playerVelX = 6;
  galactic::dockingRequest();
  EXPECT_FALSE(s.ship.docked) << "too fast";
  s.ship.playerVelX = 0;
  // The speed is back to 0, so the hostile contact is the only reason left to refuse. Each refusal
  // is cleared in this way before the next one is tried.
  s.sector.contacts.push_back({1, 0, 0, 0, galactic::Kind::enemy, galactic::Side::hostile});
  galactic::dockingRequest();
  EXPECT_FALSE(s.ship.docked);
  EXPECT_EQ(gui::caption("cmd"), "Docking denied under enemy threat.");
  s.sector.contacts.clear();
  s.mission.missionID = 3;
  galactic::dockingRequest();
  EXPECT_EQ(gui::caption("cmd"), "Docking not available while in a mission.");
  s.mission.missionID = 0;
  s.ship.playerVelX = 5.9;
  galactic::dockingRequest();
  EXPECT_TRUE(s.ship.docked);
  h->advance(1700);
  EXPECT_TRUE(gui::exists("WIN_SHIPYARD"));
}

TEST_F(ScenarioGalacticDamage, AssaultAndRespawnScreensAtFourShapes) {
  struct Shape {
    int w, h;
  };
  for (Shape sh : {Shape{960, 540}, Shape{1138, 640}, Shape{1024, 768}, Shape{1920, 1080}}) {
    playAt(sh.w, sh.h);
    std::string tag = std::to_string(sh.w) + "x" + std::to_string(sh.h);
    // Fetched again for each shape, after playAt has set up the game at that size.
    auto& s = gs();
    auto me = ship();
    auto p = addPlanet({me.x - 1000, me.y + 100});
    galactic::addEnemyContact(p.defender);
    // The turret is entered among the contacts by hand, next to the defender, so the screenshot
    // shows both as hostile and firing.
    s.sector.contacts.push_back({p.turret, 0, 0, 0, galactic::Kind::turret, galactic::Side::hostile});
    galactic::repeatfire(p.defender, 600.0);
    galactic::repeatfire(p.turret, 600.0);
    h->advance(600);
    EXPECT_TRUE(gs().sector.contacts.size() >= 2) << tag;
    h->screenshot("galactic-assault-" + tag + ".png");

    setShip(0, s.ship.maxshields, 1, 1);
    galactic::addDamage(5000);
    // The end of the life, the wait for the return, and a margin of 300 ms.
    h->advance(1500 + 4000 + 300);
    ASSERT_TRUE(s.ship.docked) << tag;
    EXPECT_TRUE(gui::exists("WIN_SHIPYARD")) << tag;
    h->screenshot("galactic-respawn-" + tag + ".png");
  }
}

// Emptied shields show the shields cell lowered; once they hold points again
// the cell shows their state once more, so a tap on it lowers raised shields
// rather than "raising" them.
TEST_F(ScenarioGalacticDamage, TheShieldsCellShowsRaisedShieldsOnceTheyHoldPointsAgain) {
  auto& s = gs();
  frame::SettingsKeys(settings()).setDifficulty("normal");
  // One way for emptied shields to hold points again. After refill the shields must be above 0, or
  // the test stops.
  struct Road {
    const char* name;
    std::function<void()> refill;
  };
  const Road roads[] = {
      {"recharge", [&] { h->runUntil([&] { return s.ship.shields > 0; }, 20000, "the shields to recharge"); }},
      {"repair kit",
       [&] {
         // Gives the ship one kit; the tap on the cell then uses it.
         settings()["shieldrepairs"] = 1;
         harness::tapCell(*h, "RBAR", 3);
       }},
      {"respawn",
       [&] {
         s.ship.shiphull = 1;
         galactic::addDamage(5000);
         h->advance(1500 + 4000 + 300);
         // Inside a lambda a failed ASSERT leaves only the lambda. The checks after refill still
         // run.
         ASSERT_TRUE(s.ship.docked);
         galactic::closeWindowRepair();
         galactic::closeWindowShipyard();
         // The new ship comes with full energy; its shields fill as they recharge.
         h->runUntil([&] { return s.ship.shields > 0; }, 20000, "the shields to recharge");
       }},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    // The hit of 100 is more than the 10 points of the raised shields, so it empties them, and the
    // hull is large enough to survive.
    setShip(10, 2000, 100000, 2);
    h->step(2);
    galactic::addDamage(100);
    ASSERT_EQ(s.ship.shields, 0);
    h->step(2);
    EXPECT_EQ(gui::cell("RBAR", 1)->icon, 177) << "emptied shields look lowered";
    r.refill();
    h->step(2);
    ASSERT_GT(s.ship.shields, 0);
    EXPECT_EQ(s.ship.shieldStatus, 2);
    EXPECT_EQ(gui::cell("RBAR", 1)->icon, 178);
    // The first tap must lower the shields and the second raise them again. If the cell still took
    // them for lowered, the first tap would leave the status at 2.
    harness::tapCell(*h, "RBAR", 1);
    EXPECT_EQ(s.ship.shieldStatus, 1) << "the tap lowers the shields the cell shows raised";
    EXPECT_EQ(gui::cell("RBAR", 1)->icon, 177);
    harness::tapCell(*h, "RBAR", 1);
    EXPECT_EQ(s.ship.shieldStatus, 2);
  }
}

// The status line keeps the radiation warning as long as the ship is in the
// sun's radiation, past the 7.5 s after which other texts give way; once the
// ship has left, the enemy summary returns.
TEST_F(ScenarioGalacticDamage, TheRadiationLineStaysWhileTheShipBurns) {
  auto& s = gs();
  // The hull has to last through more than 20 seconds of burning, as a death would end the contact
  // with the sun.
  setShip(2000, 2000, 1e7, 2);
  auto at = ship();
  galactic::SpawnRecord r;
  r.type = galactic::Kind::sun;
  // Close enough for the physics to report the contact itself; the test above hands the collision
  // over by a direct call instead.
  r.itemx = at.x + 300;
  r.itemy = at.y;
  galactic::spawn(r);
  h->step(2);
  ASSERT_TRUE(s.play.sunCollision) << "the physics made no contact with the sun";
  EXPECT_EQ(gui::caption("cmd"), galactic::RADIATION_LINE);
  // An ordinary text arrives during the burn and must not take the place of the warning.
  galactic::updateStatus("We should raise our shields!");
  h->advance(20000);
  ASSERT_TRUE(s.play.sunCollision);
  EXPECT_EQ(gui::caption("cmd"), galactic::RADIATION_LINE);
  EXPECT_LT(s.ship.shiphull, 1e7) << "the burn goes on";
  // Far enough away to break the contact. The steps that follow let the physics report its end.
  s.ship.player->x = at.x - 20000;
  h->step(2);
  ASSERT_FALSE(s.play.sunCollision) << "the ship has left the radiation";
  // Just past the 7.5 s after which a text gives way, counted from the moment the ship left.
  h->advance(7600);
  EXPECT_NE(gui::caption("cmd"), galactic::RADIATION_LINE);
}
