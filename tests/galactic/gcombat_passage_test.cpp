// Tap fire, the black-hole passage, a friendly turret letting go, and the
// laser's surrender of a planet.
#include <cmath>
#include <iostream>

#include "engine/tilemap/tilemap.h"
#include "galactic/combat/fire.h"
#include "galactic/flight/controls.h"
#include "galactic/flight/listeners.h"
#include "galactic/windows/panels.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

// Follows four kinds of action over time: tapping an enemy to fire, passing through a black hole,
// a friendly turret releasing a ship, and the lance taking a turret or firing while held. Contacts
// with the hole and the turret's ring are handed straight to the collision handlers, and the clock
// is then advanced in measured steps. Results are read from the sector's tables, the ship, the
// joystick and the log of sounds. Several checks depend on the sum of the earlier advances, so
// changing one step shifts the later ones.
class ScenarioGalacticPassage : public CombatFixture {
protected:
  void SetUp() override { boot({}); }
  void playInMode(int mode) {
    // Boots again although SetUp has done so, so that the second mode in a loop does not inherit
    // the first one's sector. The mode is set before play starts.
    boot({});
    settings()["taptofire"] = mode;
    play();
    galactic::closeCharacterWindow();
    h->step(2);
  }
  // Counts the player's torpedoes in the table at this moment, not those ever fired, so callers
  // compare two readings taken close together.
  int playerShots() {
    int n = 0;
    for (auto& p : gs().sector.torpedotable) n += p.id == galactic::Kind::torpedo;
    return n;
  }
  galactic::GalacticObject& addHole(eng::Vec2 at) {
    galactic::SpawnRecord r;
    r.type = galactic::Kind::hole;
    r.itemx = at.x;
    r.itemy = at.y;
    galactic::spawn(r);
    // Spawning appends to the starbases, so the new hole is the last entry.
    return *gs().sector.starbases.back();
  }
};

TEST_F(ScenarioGalacticPassage, ATapOnAnEnemyFiresOnceAWeaponCoolDownInModesOneAndTwo) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    playInMode(mode);
    auto& s = gs();
    settings()["missiles"] = 20;
    s.ship.energy = s.ship.maxenergy;
    auto& e = addShip(away(260, -40));
    h->step(2);
    // The second tap must land inside the cool-down. With a very short delay the frames spent on
    // the taps could outlast it, and the check for no second shot would prove nothing.
    ASSERT_GT(s.ship.shootDelay, 100);
    int before = playerShots();
    h->tapObject(e.sprite->name);
    EXPECT_EQ(s.sector.enemywithfocus, e.index);
    EXPECT_EQ(playerShots(), before + 1) << "the tap fires";
    // Lifts the finger, so that the next tap starts as a new touch.
    h->touch(e.sprite->x, e.sprite->y, eng::TouchPhase::Ended);
    h->step(1);
    // Within the cool-down a second tap only keeps the focus.
    h->tapObject(e.sprite->name);
    EXPECT_EQ(playerShots(), before + 1) << "no second shot within " << s.ship.shootDelay << " ms";
    h->advance(s.ship.shootDelay + 50);
    // Read again here because the first torpedo may have left the table during the wait.
    int later = playerShots();
    h->tapObject(e.sprite->name);
    EXPECT_EQ(playerShots(), later + 1) << "the cool-down has ended";
  }
}

TEST_F(ScenarioGalacticPassage, TheBlackHoleTakesTheJoystickShrinksMovesAndGivesItBack) {
  playInMode(1);
  auto& s = gs();
  auto& hole = addHole(away(300));
  auto centre = *hole.pos();
  // Kept from before the contact, since the scale changes from then on.
  float scale0 = s.ship.player->xScale;
  galactic::onPlayerCollision(event(s.ship.player, hole.sprite));
  EXPECT_TRUE(s.play.holecollision);
  EXPECT_FALSE(s.play.enablejoystick) << "the joystick is taken for the passage";
  EXPECT_TRUE(h->soundPlayed("sounds/blackhole.mp3"));
  // The joystick answers no touch now.
  auto knob = h->find("joystick");
  ASSERT_TRUE(knob);
  // The touch is 40 off the knob's centre both ways, which would count as a push if the joystick
  // were still listening.
  h->touch(knob->x + 40, knob->y - 40, eng::TouchPhase::Began);
  h->step(1);
  EXPECT_EQ(s.ship.acceleration, 0) << "a held-away joystick gives no thrust";
  h->touch(knob->x + 40, knob->y - 40, eng::TouchPhase::Ended);
  // The shrink and the move to the hole's centre last 400 ms. This stop is about halfway, and the
  // next, at 450 ms, lies just past the end.
  h->advance(200);
  EXPECT_LT(s.ship.player->xScale, scale0 - 0.05f) << "shrinking";
  EXPECT_GT(s.ship.player->xScale, 0.15f) << "in 400 ms, not at once";
  h->advance(250);
  EXPECT_NEAR(s.ship.player->xScale, 0.1f, 0.01f);
  EXPECT_NEAR(s.ship.player->x, centre.x, 2);
  EXPECT_NEAR(s.ship.player->y, centre.y, 2);
  EXPECT_TRUE(s.play.holecollision);
  // The relocation at 1.5 s ends the passage for the chart, orders and docking.
  h->advance(1500 - 450 + 60);
  // 450 ms had gone by, and 1500 - 450 + 60 brings the clock to 1560 ms, just past the relocation.
  // The two flags part here: the passage is over, yet the joystick stays locked.
  EXPECT_FALSE(s.play.holecollision) << "lifted at the relocation";
  EXPECT_GT(std::hypot(s.ship.player->x - centre.x, s.ship.player->y - centre.y), 100) << "at the new point";
  EXPECT_FALSE(s.play.enablejoystick) << "the joystick waits for the ship to grow";
  // Now at about 2060 ms, some 560 ms into the growth from 0.1 to 0.75, so the scale lies well
  // between the two. The next 550 ms pass the end of growth at 2500 ms.
  h->advance(500);
  EXPECT_GT(s.ship.player->xScale, 0.2f);
  EXPECT_LT(s.ship.player->xScale, 0.65f) << "growing over 1000 ms";
  h->advance(550);
  EXPECT_NEAR(s.ship.player->xScale, 0.75f, 0.01f);
  EXPECT_TRUE(s.play.enablejoystick) << "given back when the ship has grown";
  EXPECT_FALSE(s.play.holecollision);
  EXPECT_EQ(gui::caption("cmd"), "I'VE NEVER SEEN SUCH READINGS BEFORE!");
  EXPECT_EQ(knob->x, h->find("joystickBase")->x) << "the knob rests on its base";
}

TEST_F(ScenarioGalacticPassage, AFriendlyTurretLetsGoOfAShipThatLeftItsRing) {
  play();
  auto& s = gs();
  auto p = addPlanet(away(9000, 9000), 1, "planet", 791);
  auto& t = enemy(p.turret);
  auto& e = addShip({t.pos()->x + 500, t.pos()->y});
  // The 1 and 2 name the fixtures that met: the ship's hull and the turret's ring. The same pair
  // with "ended" below is the hull leaving the ring.
  galactic::onenemyCollision(e, event(e.sprite, t.sprite, 1, 2));
  // Searches the contacts afresh on each call. The kind is compared as well as the slot, so only a
  // row in which the turret is the one engaged counts.
  auto rowOf = [&] {
    for (auto& r : s.sector.contacts)
      if (r.slot == t.index && r.kind == galactic::Kind::turret) return true;
    return false;
  };
  ASSERT_TRUE(rowOf()) << "the turret takes the intruder";
  // Lowered so that the mending on release can be seen: the strength must come back to 100 below
  // the original, not to the full value.
  t.strength = 150;
  galactic::onenemyCollision(e, event(e.sprite, t.sprite, 1, 2, "ended"));
  EXPECT_FALSE(rowOf()) << "the ship left the ring, the turret lets go";
  EXPECT_EQ(t.strength, t.originalstrength - 100);
  EXPECT_EQ(t.timer, 0u);
}

TEST_F(ScenarioGalacticPassage, TheLaserTakesAPlanetsLastTurretOnlyWithItsDefendersGoneAndPlaysTheJingle) {
  play();
  auto& s = gs();
  settings()["music"] = 1;
  s.ship.weapons = 1;
  // Without aiming help and with rotation 0, the beam runs straight ahead, where the turret is
  // placed below.
  s.ship.autoAim = false;
  s.ship.shotStrength = 100000;
  s.ship.player->rotation = 0;
  struct Case {
    bool defenderAlive;
    int attitude;
  };
  int id = 820;
  for (const Case& c : {Case{true, 3}, Case{false, 3}}) {
    SCOPED_TRACE(c.defenderAlive ? "a defender still flies" : "defenders gone");
    // A new id for each case, 821 and then 822, because a planet's attitude is saved under its id
    // and the first case must not colour the second.
    auto p = addPlanet(away(9000, 9000), 3, "planet", ++id);
    auto& home = base(p.slot);
    if (!c.defenderAlive) {
      // The base keeps its own count of defenders apart from the ship's dead flag, so both are set
      // to make the planet truly undefended.
      home.defenders = 0;
      galactic::removeObject(enemy(p.defender));
      enemy(p.defender).isdead = true;
    }
    // The turret and its platform stand in the beam's way.
    auto at = away(220);
    for (int slot : {p.turret, p.platform}) {
      auto& o = enemy(slot);
      o.sprite->x = at.x, o.sprite->y = at.y;
    }
    h->step(1);
    s.ship.energy = s.ship.maxenergy;
    // The sound log only grows, so its length is noted and just the sounds of this shot are
    // searched for the jingle.
    size_t plays = h->sounds().size();
    galactic::shootPrimary();
    ASSERT_TRUE(enemy(p.turret).isdead) << "the beam struck the turret";
    EXPECT_TRUE(enemy(p.platform).isdead);
    bool jingle = false;
    for (size_t i = plays; i < h->sounds().size(); ++i) jingle = jingle || h->sounds()[i].path == "sounds/victory.mp3";
    if (c.defenderAlive) {
      EXPECT_EQ(home.friendly, 3) << "no surrender while a defender flies";
      EXPECT_FALSE(jingle);
    } else {
      EXPECT_EQ(home.friendly, 2);
      EXPECT_TRUE(jingle) << "the surrender's jingle";
    }
  }
}

TEST_F(ScenarioGalacticPassage, HeldSpaceWithLancesArmedDrawsTheBeam) {
  play();
  auto& s = gs();
  galactic::closeCharacterWindow();
  s.ship.weapons = 1;
  s.ship.energy = s.ship.maxenergy;
  h->step(2);
  // The beam is drawn into this layer, so any child in it during a frame means that a beam is
  // showing.
  auto* lines = s.sector.tileMap->layerGroup(4);
  ASSERT_TRUE(lines);
  h->key("space", "down");
  int framesWithBeam = 0, shots = 0;
  size_t snd = h->sounds().size();
  for (int f = 0; f < 60; ++f) {
    h->step(1);
    framesWithBeam += lines->numChildren() > 0;
    if (f == 0) h->screenshot("lance-held.png");
  }
  for (; snd < h->sounds().size(); ++snd) shots += h->sounds()[snd].path == "sounds/lanceshort.mp3";
  h->key("space", "up");
  std::cout << "lance shots " << shots << ", frames with a beam " << framesWithBeam << " of 60\n";
  EXPECT_GE(shots, 2) << "held, the lance fires again and again";
  // A beam has to last at least one drawn frame. If it were removed in the frame it was made, the
  // count of frames would fall below the count of shots.
  EXPECT_GE(framesWithBeam, shots) << "each shot shows its beam";
}
