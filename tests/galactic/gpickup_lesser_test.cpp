// The lesser objects' rules (wrecks, transports, asteroids, pods, mines), the
// escort of a mission civilian, traffic flying into gates and the map taps.
#include <cmath>

#include "galactic/combat/contacts.h"
#include "galactic/combat/fire.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/panels.h"
#include "gpickup_fixture.h"

using gplaytest::PickupFixture;

// Objects are placed and hit directly, while the results are read from the lists, the settings and
// the status line. wrecks() is the salvage count kept for the current sector, and it is that count
// which limits how often wrecks pay out.
class ScenarioGalacticPickupLesser : public PickupFixture {
protected:
  double wrecks() { return frame::SettingsView(settings()).perObject("wrecks", galactic::currentSector()); }
  // The shift of 400 for each object in starbases keeps several wrecks, and the crystals they
  // leave, apart from each other.
  Obj& wreck(double strength = 2000) {
    return addObject("wreck", [&](galactic::SpawnRecord& r) {
      r.strength = strength;
      r.crystals = 40;
    }, float(gs().sector.starbases.size()) * 400);
  }
  // Matches the exact count so that crystals from elsewhere in the sector are not mistaken for
  // salvage. Slots of the list can be empty, hence the null check before each use.
  int crystalsWorth(double count) {
    int n = 0;
    for (auto& o : gs().sector.starbases) n += o && o->type == galactic::Kind::crystal && o->alive() && o->crystals == count;
    return n;
  }
};

// Thirteen hits leave a wreck of 2000 whole and the fourteenth finishes it, while one hit is
// enough for a wreck of 150. The third wreck shows the limit of two salvages in a sector.
TEST_F(ScenarioGalacticPickupLesser, AWreckIsSalvagedOnTheFourteenthHitAndTwiceASectorAtMost) {
  auto& s = gs();
  auto& w = wreck();
  for (int i = 1; i <= 13; ++i) shoot(w, "torpedo", galactic::onWreckCollision);
  h->advance(100);
  EXPECT_EQ(crystalsWorth(40), 0);
  shoot(w, "torpedo2", galactic::onWreckCollision);
  // This shot arrives after the salvage but before the body is taken away. It must not count a
  // second salvage or leave more crystals.
  shoot(w, "torpedo", galactic::onWreckCollision);  // in flight before the body goes
  EXPECT_EQ(wrecks(), 1);
  h->advance(100);
  EXPECT_EQ(crystalsWorth(40), 1);
  EXPECT_TRUE(w.alive()) << "the wreck stays in view";
  // Only the body goes, so later shots fly through while the sprite remains to be seen.
  EXPECT_FALSE(s.sector.world->hasBody(*w.sprite));

  shoot(wreck(150), "torpedo", galactic::onWreckCollision);
  EXPECT_EQ(wrecks(), 2);
  // The sector has used up its two salvages. One hit would have been enough here, yet each shot
  // now only reports that nothing is left, and neither the count nor the crystals grow.
  auto& third = wreck(150);
  for (int i = 0; i < 3; ++i) {
    shoot(third, "torpedo", galactic::onWreckCollision);
    EXPECT_EQ(status(), "Nothing of interest here.");
  }
  h->advance(100);
  EXPECT_EQ(wrecks(), 2);
  EXPECT_EQ(crystalsWorth(40), 2);
  EXPECT_TRUE(s.sector.world->hasBody(*third.sprite)) << "an exhausted wreck keeps its body";
}

// Shots of the three other kinds leave the strength at 1000. So does the player's own torpedo
// while the map is paused.
TEST_F(ScenarioGalacticPickupLesser, OnlyThePlayersShotsHurtAWreck) {
  auto& w = wreck(1000);
  for (const char* kind : {"utorpedo", "ktorpedo", "turrettorpedo"}) shoot(w, kind, galactic::onWreckCollision);
  EXPECT_EQ(w.strength, 1000);
  gs().play.pausemap = true;
  shoot(w, "torpedo", galactic::onWreckCollision);
  EXPECT_EQ(w.strength, 1000);
}

// Two hits of 160 take the strength from 200 to -120 and the transport still lives: for this kind,
// falling below zero ends nothing.
TEST_F(ScenarioGalacticPickupLesser, ATransportNeverDiesAndWarnsAtItsFirstHitOnly) {
  auto& t = addObject("traffic", [](galactic::SpawnRecord& r) { r.strength = 200; }, 0, galactic::ListId::traffic);
  settings()["rank"] = 3;
  int voices = played("stopshooting");
  shoot(t, "torpedo", galactic::onTrafficCollision);
  EXPECT_EQ(status(), "Civilian Transport Under Fire!");
  // Clearing the line first is what proves the silence; the old warning would otherwise still
  // stand there after the second hit.
  gui::setCaption("cmd", "");
  shoot(t, "torpedo2", galactic::onTrafficCollision);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(played("stopshooting"), voices + 1);
  EXPECT_EQ(t.strength, 200 - 2 * 160);
  // A ktorpedo is used up by the hit, as its kind turns to done, but takes no strength.
  auto k = shoot(t, "ktorpedo", galactic::onTrafficCollision);
  EXPECT_EQ(galactic::kindOf(k), galactic::Kind::done);
  EXPECT_EQ(t.strength, 200 - 2 * 160);
  h->advance(200);
  EXPECT_TRUE(t.alive());
}

TEST_F(ScenarioGalacticPickupLesser, AnAsteroidDriftsWithTheShotAndBreaksAtZero) {
  auto& s = gs();
  auto rock = [&](double strength) -> Obj& {
    return addObject("asteroid", [&](galactic::SpawnRecord& r) { r.strength = strength; },
                     float(s.sector.asteroids.size()) * 500, galactic::ListId::asteroids);
  };
  // Counts the contact rows that point at this asteroid's slot. A row here means the rock is being
  // moved as a drifting object.
  auto rows = [&](int slot) {
    int n = 0;
    for (auto& c : s.sector.contacts) n += c.slot == slot && c.kind == galactic::Kind::asteroid;
    return n;
  };
  auto& a = rock(1000);
  // Shots are launched with velocity 300, -200 because the rock takes on a hundredth of it, which
  // gives the 3 and -2 checked below.
  auto hit = [&](Obj& o, const char* kind) {
    auto p = galactic::launchProjectile(galactic::kindOf(kind), *o.pos(), 0, 300, -200, 36, 16).obj;
    galactic::onAsteroidCollision(o, event(o.sprite, p));
  };
  hit(a, "torpedo2");
  EXPECT_EQ(a.strength, 1000) << "a missile passes";
  hit(a, "torpedo");
  EXPECT_EQ(a.velX, 3);
  EXPECT_EQ(a.velY, -2);
  EXPECT_EQ(rows(a.index), 1) << "a survivor drifts";
  // The first hit left a drift row. It is cleared so that the next count shows only what the
  // second hit adds.
  s.sector.contacts.clear();
  // Together the two hits take exactly 1000, so the strength ends on 0. That already counts as
  // broken, and a broken rock gets no drift row.
  hit(a, "utorpedo");
  EXPECT_EQ(a.strength, 0);
  EXPECT_EQ(rows(a.index), 0) << "broken at exactly 0, so no drift row";
  h->advance(100);
  EXPECT_FALSE(a.alive());

  // With 1600 the rock outlives both hits. The second finds it drifting already and must not enter
  // it twice.
  auto& b = rock(1600);
  hit(b, "torpedo");
  hit(b, "torpedo");
  EXPECT_EQ(rows(b.index), 1);
}

// A torpedo2 goes through pods and mines without effect, while a torpedo breaks them and is used
// up. The three objects stand 300 apart so that each can be hit on its own.
TEST_F(ScenarioGalacticPickupLesser, TorpedoesBreakPodsAndMinesMissilesPassThrough) {
  auto& s = gs();
  auto& pod = addObject("cargo");
  auto& item = addObject("missionCargo", {}, 300);
  auto& mine = addObject("mine", {}, 600, galactic::ListId::mines);
  shoot(pod, "torpedo2", galactic::oncargoCollision);
  shoot(mine, "torpedo2", galactic::onmineCollision);
  h->advance(100);
  EXPECT_TRUE(pod.alive());
  EXPECT_TRUE(mine.alive());

  auto p = shoot(pod, "torpedo", galactic::oncargoCollision);
  EXPECT_EQ(status(), "I like my cargo crispy.");
  EXPECT_EQ(galactic::kindOf(p), galactic::Kind::done);
  shoot(mine, "torpedo", galactic::onmineCollision);
  // A running mission turns the hit on the item into a failed goal: it brings its own message and
  // sound, and the item is left in place.
  s.mission.missionID = 3;
  shoot(item, "torpedo", galactic::oncargoCollision);
  EXPECT_EQ(status(), "Oops.. we just destroyed our mission goal.");
  EXPECT_EQ(played("death3"), 1);
  h->advance(100);
  EXPECT_FALSE(pod.alive());
  EXPECT_FALSE(mine.alive());
  EXPECT_TRUE(item.alive()) << "the mission goal stays for the failure to clear";
}

// ---- traffic into gates ----

TEST_F(ScenarioGalacticPickupLesser, TrafficLightsADarkGateVanishesIntoItAndTheGateGoesDarkAgain) {
  auto& s = gs();
  // Zero for this gate's id means locked, so it is drawn dark. Traffic lights it for the passage
  // only, and it must end at 0.1 again.
  frame::SettingsKeys(settings()).setPerObject("unlockedJumpgates", 17, 0);
  auto& gate = addObject("wormhole", [](galactic::SpawnRecord& r) { r.index = 17; });
  ASSERT_LT(gate.sprite->alpha, 0.5f);
  auto& launching = addObject("traffic", {}, 600, galactic::ListId::traffic);
  float scale = launching.sprite->xScale;
  launching.CvelX = 4;
  // A ship that is leaving has only just started, so a gate it touches on the way out must not
  // swallow it.
  launching.leaving = true;
  galactic::onJumpgateCollision(gate, event(gate.sprite, launching.sprite));
  auto& t = addObject("traffic", {}, 300, galactic::ListId::traffic);
  t.CvelX = 4;
  t.accelerate = true;
  galactic::onJumpgateCollision(gate, event(gate.sprite, t.sprite));
  // A second contact in the same moment must not start the passage over; the times checked below
  // would then no longer hold.
  galactic::onJumpgateCollision(gate, event(gate.sprite, t.sprite));
  h->advance(600);
  EXPECT_FLOAT_EQ(gate.sprite->alpha, 1);
  EXPECT_FLOAT_EQ(launching.sprite->xScale, scale) << "a ship still launching is left alone";
  // At 2050 in all, the ship has shrunk to a hundredth of its size at the gate's centre. By 2150
  // it is gone, and by 2750 the gate has faded.
  h->advance(1450);
  EXPECT_FALSE(t.accelerate);
  EXPECT_NEAR(t.sprite->xScale, 0.01, 1e-3);
  EXPECT_NEAR(t.pos()->x, gate.pos()->x, 1);
  h->advance(100);
  EXPECT_FALSE(t.alive());
  h->advance(600);
  EXPECT_NEAR(gate.sprite->alpha, 0.1, 1e-3);
  (void)s;
}

// The counterpart to the dark gate: after a ship has passed, the fade must be left out when the
// settings mark the gate as unlocked. The last wait is long enough for a fade to have shown.
TEST_F(ScenarioGalacticPickupLesser, AnUnlockedGateStaysLit) {
  frame::SettingsKeys(settings()).setPerObject("unlockedJumpgates", 18, 1);
  auto& gate = addObject("wormhole", [](galactic::SpawnRecord& r) { r.index = 18; });
  ASSERT_FLOAT_EQ(gate.sprite->alpha, 1);
  auto& t = addObject("traffic", {}, 300, galactic::ListId::traffic);
  t.CvelX = 4;
  galactic::onJumpgateCollision(gate, event(gate.sprite, t.sprite));
  h->advance(2100);
  EXPECT_FALSE(t.alive());
  h->advance(1000);
  EXPECT_FLOAT_EQ(gate.sprite->alpha, 1);
}

// ---- the escort ----

class ScenarioGalacticPickupEscort : public ScenarioGalacticPickupLesser {
protected:
  // A civilian with the object after it in starbases as its first waypoint.
  Obj& civilian() {
    // The order of creation matters. The escort heads for the slot after the civilian's, so the
    // beacon has to be added directly after it, with nothing in between.
    auto& c = addObject("civvy");
    c.comms = "Stay close, the lanes are busy.";
    auto& next = addObject("beacon", [](galactic::SpawnRecord& r) { r.sensorRadius = 100; }, 2000);
    // South-east of the civilian: a bearing of 45 degrees.
    auto& map = *gs().sector.tileMap;
    // addObject can only shift along x, so the beacon is moved afterwards. Equal offsets of 2000
    // in x and y give the 45 degrees.
    map.glideTo(next.sprite, c.pos()->x + 2000, c.pos()->y + 2000, 1);
    h->step(1);
    return c;
  }
  // The last argument is the fixture of the other body that was touched: 1 is its hull, 2 the
  // wider ring of a ship.
  void civvyHit(Obj& c, const eng::DisplayPtr& other, int otherFixture = 1) {
    galactic::onCivvyCollision(c, event(c.sprite, other, 1, otherFixture));
  }
};

TEST_F(ScenarioGalacticPickupEscort, TheShipsTouchStartsTheEscortTowardTheNextWaypoint) {
  auto& s = gs();
  galactic::closeCharacterWindow();
  auto& c = civilian();
  // Given a speed first, so that the check for 0 shows the touch really halts the civilian until
  // it has turned.
  s.sector.TvelX = 3;
  civvyHit(c, s.ship.player);
  EXPECT_EQ(s.play.playercontact, c.index);
  EXPECT_EQ(s.sector.nextObjective, c.index + 1);
  EXPECT_EQ(s.sector.TvelX, 0);
  EXPECT_EQ(gui::text("TXT_MESSAGE"), c.comms);
  h->advance(100);
  EXPECT_NEAR(c.sprite->rotation, 45, 0.5) << "it faces its waypoint";

  // The ship is already escorting the first civilian, so touching another changes nothing:
  // playercontact keeps the first index.
  auto& other = civilian();
  civvyHit(other, s.ship.player);
  EXPECT_EQ(s.play.playercontact, c.index) << "one escort at a time";
}

// One attacker is new and the other already has a contact row. Only the new one gets a row, and
// that row names the civilian in `escorted`, which makes it the target.
TEST_F(ScenarioGalacticPickupEscort, EnemiesTakeTheCivilianAsTargetUnlessAlreadyEngaged) {
  auto& s = gs();
  auto& c = civilian();
  civvyHit(c, s.ship.player);
  auto& fresh = addShip({c.pos()->x + 700, c.pos()->y});
  auto& chasing = addShip({c.pos()->x - 700, c.pos()->y});
  galactic::addEnemyContact(chasing.index);
  size_t n = s.sector.contacts.size();
  civvyHit(c, fresh.sprite, 1);
  EXPECT_EQ(s.sector.contacts.size(), n) << "only the ship's ring engages";
  civvyHit(c, fresh.sprite, 2);
  // This ship's row was added before n was taken. Reaching the civilian must not give it a second
  // one, hence n + 1 and not n + 2.
  civvyHit(c, chasing.sprite, 2);
  ASSERT_EQ(s.sector.contacts.size(), n + 1);
  EXPECT_EQ(s.sector.contacts.back().slot, fresh.index);
  EXPECT_EQ(s.sector.contacts.back().escorted, c.index);
  EXPECT_EQ(s.sector.contacts.back().kind, galactic::Kind::enemy);
  int shots = played("torpedo.mp3");
  h->advance(1600);
  EXPECT_GE(played("torpedo.mp3"), shots + 2) << "both ships open fire on the civilian";
  EXPECT_NE(fresh.timer, 0u);

  double strength = c.strength;
  // An enemy shot is used up on the civilian without hurting it, so an escort cannot be lost to
  // fire this way.
  auto k = galactic::launchProjectile(galactic::Kind::ktorpedo, *c.pos(), 0, 0, 0, 36, 16).obj;
  civvyHit(c, k);
  EXPECT_EQ(galactic::kindOf(k), galactic::Kind::done);
  EXPECT_EQ(c.strength, strength);
}

// Goes through an escort from ambush to gate. The trigger works only while an escort runs and only
// once, and the gate needs frame 99 to take the civilian.
TEST_F(ScenarioGalacticPickupEscort, AColliderAmbushesTheEscortOnceAndAFrame99GateEndsIt) {
  auto& s = gs();
  auto& c = civilian();
  auto& trigger = addObject("collider", [](galactic::SpawnRecord& r) {
    r.enemy = 2;
    r.enemyType = 1;
    r.sensorRadius = 100;
  }, 800);
  // Without an escort the trigger must stay unspent, or the ambush would be missing when the
  // civilian comes by later.
  civvyHit(c, trigger.sprite);
  EXPECT_FALSE(trigger.collided) << "no escort runs yet";
  civvyHit(c, s.ship.player);
  size_t before = s.sector.enemy.size();
  // Two contacts in a row bring two ships, not four, because the first marks the trigger as used.
  civvyHit(c, trigger.sprite);
  civvyHit(c, trigger.sprite);
  h->advance(100);
  ASSERT_EQ(s.sector.enemy.size(), before + 2);
  EXPECT_EQ(s.sector.contacts.back().escorted, c.index);
  // The ambush is done with; its ships would only distract from the gate.
  for (auto& o : s.sector.enemy)
    if (o) galactic::removeObject(*o), o->isdead = true;

  float scale = c.sprite->xScale;
  // Frame 5 marks an ordinary gate. The civilian keeps its size there, which shows that being a
  // gate is not enough.
  auto& dark = addObject("wormhole", [](galactic::SpawnRecord& r) { r.image = 5; }, 1200);
  civvyHit(c, dark.sprite);
  EXPECT_FLOAT_EQ(c.sprite->xScale, scale) << "only the mission's gate takes the civilian";
  auto& gate = addObject("wormhole", [](galactic::SpawnRecord& r) { r.image = 99; }, 1400);
  // The index and the id of the running mission belong together. Both are set so that the gate
  // finds a job it can complete.
  s.mission.missionIndex = 1;
  s.mission.missionID = s.content->mission(1)->id;
  double credits = setting("credits");
  s.play.followTarget = c.index;
  civvyHit(c, gate.sprite);
  // The repeated contact must not begin the passage again. The first one also drops the follow
  // target and the rows that aim at the civilian.
  civvyHit(c, gate.sprite, 1);
  EXPECT_EQ(s.play.followTarget, 0);
  for (auto& row : s.sector.contacts) EXPECT_NE(row.escorted, c.index) << "the attackers turn on the player's ship";
  h->advance(400);
  EXPECT_FLOAT_EQ(gate.sprite->alpha, 1);
  // Just before the end, when the mission's completion clears its objects.
  h->advance(1450);
  // At 1850 of the passage the civilian is nearly gone, yet the mission still runs. It closes only
  // when the passage ends, within the next 300.
  EXPECT_LT(c.sprite->xScale, 0.1);
  ASSERT_TRUE(c.pos());
  EXPECT_LT(std::hypot(c.pos()->x - gate.pos()->x, c.pos()->y - gate.pos()->y), 150);
  EXPECT_EQ(s.mission.missionID, gs().content->mission(1)->id);
  h->advance(300);
  EXPECT_EQ(s.mission.missionID, 0) << "the gate completes the job";
  EXPECT_GT(setting("credits"), credits);
}

// During an escort job each beacon hands the civilian on to the slot after it, so the three
// beacons are added in the order they are to be reached.
TEST_F(ScenarioGalacticPickupEscort, DuringAnEscortJobABeaconTurnsTheCivilianTowardTheNextWaypoint) {
  auto& s = gs();
  auto& c = civilian();
  auto& beacon = *galactic::at(s.sector.starbases, c.index + 1);
  // The object after the beacon, due south of the civilian: a bearing of 90.
  auto& next = addObject("beacon", [](galactic::SpawnRecord& r) { r.sensorRadius = 100; }, 3000);
  s.sector.tileMap->glideTo(next.sprite, c.pos()->x, c.pos()->y + 3000, 1);
  auto& last = addObject("beacon", [](galactic::SpawnRecord& r) {
    r.sensorRadius = 100;
    r.image = 99;
  }, 3200);
  h->step(1);
  const galactic::MissionRow* job = nullptr;
  int row = 0;
  // Mission rows count from 1 and the first missing one ends the search. `row` and `job` are set
  // together, so they describe the same mission, the last escort in the table.
  for (int i = 1; s.content->mission(i); ++i)
    if (s.content->mission(i)->type == "escort") job = s.content->mission(row = i);
  ASSERT_TRUE(job);
  s.mission.missionIndex = row;
  s.mission.missionID = job->id;

  civvyHit(c, s.ship.player);
  s.sector.TvelX = 5;
  // The beacon was the objective. Touching it halts the civilian and moves the objective to the
  // next slot, after which it turns from 45 to 90 degrees.
  civvyHit(c, beacon.sprite);
  EXPECT_EQ(s.sector.TvelX, 0);
  EXPECT_EQ(s.sector.nextObjective, next.index);
  h->advance(1500);
  EXPECT_NEAR(c.sprite->rotation, 90, 0.5);

  // Moving again, so the halt at the last beacon can be seen. Frame 99 means the end of the way:
  // the civilian stops, but the objective stays.
  s.sector.TvelX = 5;
  civvyHit(c, last.sprite);
  EXPECT_EQ(s.sector.TvelX, 0);
  EXPECT_EQ(s.sector.nextObjective, next.index) << "a frame 99 beacon only stops it";
}

// ---- taps ----

namespace {
eng::TouchEvent tapPhase(eng::TouchPhase p) {
  eng::TouchEvent e;
  e.phase = p;
  return e;
}
}  // namespace

// The planets stand 1501 and 1400 from the ship, on either side of the reach for docking. Each
// guard alone must refuse the tap before it has any effect.
TEST_F(ScenarioGalacticPickupLesser, APlanetTapsGuardsInOrder) {
  auto& s = gs();
  auto& far = addObject("planet", [](galactic::SpawnRecord& r) { r.friendly = 1; }, -4000 + 1501);
  auto& near = addObject("planet", [](galactic::SpawnRecord& r) { r.friendly = 1; }, -4000 + 1400);
  auto began = tapPhase(eng::TouchPhase::Began);
  struct Guard {
    const char* name;
    std::function<void(bool)> set;
  } guards[] = {
      {"chart", [&](bool on) { s.windows.showchart = on; }},
      {"warp", [&](bool on) { s.ship.warpdrive = on; }},
      {"pause", [&](bool on) { s.play.pausemap = on; }},
      {"energy", [&](bool on) { s.ship.energy = on ? 49 : 60; }},
  };
  for (auto& g : guards) {
    SCOPED_TRACE(g.name);
    // Docked is set each time because a tap that gets past the guards clears it. Still being
    // docked proves that the guard came first.
    s.ship.docked = true;
    g.set(true);
    EXPECT_FALSE(galactic::onTapPlanet(near, began));
    EXPECT_TRUE(s.ship.docked);
    g.set(false);
  }
  s.ship.energy = 60;
  s.ship.docked = true;
  int beeps = played("beep.mp3");
  // Distance is checked after the undocking: a tap on the far planet frees the ship but asks for
  // nothing and leaves the touch to others.
  EXPECT_FALSE(galactic::onTapPlanet(far, began)) << "1501 away the touch passes on";
  EXPECT_FALSE(s.ship.docked);
  EXPECT_EQ(played("beep.mp3"), beeps) << "and no docking request";
  EXPECT_TRUE(galactic::onTapPlanet(near, began));
  EXPECT_EQ(played("beep.mp3"), beeps + 1);
  EXPECT_TRUE(galactic::onTapPlanet(near, tapPhase(eng::TouchPhase::Ended)));
  EXPECT_EQ(played("beep.mp3"), beeps + 1) << "only a touch that begins asks";
}

// A base swallows every phase shown here but beeps only when a touch begins. A cancelled touch
// ends mining just as a lifted finger does.
TEST_F(ScenarioGalacticPickupLesser, BaseAsteroidAndCivilianTaps) {
  auto& s = gs();
  auto& base = addObject("base");
  int beeps = played("beep.mp3");
  EXPECT_TRUE(galactic::onTapBase(base, tapPhase(eng::TouchPhase::Moved)));
  EXPECT_EQ(played("beep.mp3"), beeps);
  EXPECT_TRUE(galactic::onTapBase(base, tapPhase(eng::TouchPhase::Began)));
  EXPECT_EQ(played("beep.mp3"), beeps + 1);

  auto& rock = addObject("asteroid", {}, 500, galactic::ListId::asteroids);
  EXPECT_TRUE(galactic::onTapAsteroid(rock, tapPhase(eng::TouchPhase::Began)));
  EXPECT_EQ(s.play.mining, rock.index);
  EXPECT_TRUE(galactic::onTapAsteroid(rock, tapPhase(eng::TouchPhase::Cancelled)));
  EXPECT_EQ(s.play.mining, 0);
  // Once theygotme is set the asteroid takes no taps and mining stays at 0.
  s.play.theygotme = true;
  EXPECT_FALSE(galactic::onTapAsteroid(rock, tapPhase(eng::TouchPhase::Began)));
  EXPECT_EQ(s.play.mining, 0);
  s.play.theygotme = false;

  auto& civ = addObject("civvy", {}, 900);
  EXPECT_FALSE(galactic::onTapCivilian(civ, tapPhase(eng::TouchPhase::Began))) << "never consumed";
  EXPECT_EQ(s.play.followTarget, civ.index);
}

// Here the shots are really fired and the contacts come from the physics, unlike the tests above
// that call the rules themselves.
TEST_F(ScenarioGalacticPickupLesser, TheShipsOwnTorpedoesSalvageAWreckAndItsCrystalsArePickedUp) {
  auto& s = gs();
  settings()["missiles"] = 20;
  s.ship.weapons = 2;
  s.ship.energy = s.ship.maxenergy;
  auto& w = addObject("wreck", [](galactic::SpawnRecord& r) {
    r.strength = 300;
    r.crystals = 7;
  }, -4000 + 300);
  auto at = *w.pos();
  // Stops at the first crystals, with six shots as the upper bound, so that a wreck that never
  // breaks fails at the ASSERT and does not hang the test.
  for (int i = 0; i < 6 && crystalsWorth(7) == 0; ++i) {
    galactic::shootPrimary(at.x, at.y);
    h->advance(400);
  }
  ASSERT_EQ(crystalsWorth(7), 1);
  EXPECT_EQ(wrecks(), 1);
  double crystals = setting("crystals");
  s.sector.tileMap->glideTo(s.ship.player, at.x, at.y, 1);
  h->runUntil([&] { return setting("crystals") == crystals + 7; }, 1000, "the crystals to be picked up");
}

// Sends the tap through the screen to show that the planet's handler is really connected. The
// character window is closed first so that it does not cover the planet, which at 1300 lies within
// reach.
TEST_F(ScenarioGalacticPickupLesser, TappingANearPlanetOnScreenAsksToDock) {
  auto& s = gs();
  galactic::closeCharacterWindow();
  auto& planet = addObject("planet", [](galactic::SpawnRecord& r) { r.friendly = 1; }, -4000 + 1300);
  h->step(2);
  s.ship.docked = true;
  int beeps = played("beep.mp3");
  h->tapObject(planet.sprite->name);
  h->step(2);
  EXPECT_FALSE(s.ship.docked);
  EXPECT_EQ(played("beep.mp3"), beeps + 1);
}
