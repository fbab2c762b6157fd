// The danger a new pilot meets in the first sector: what arrives each second
// at a hostile planet's ring and beside the sector's first enemies, and the
// warnings heard before the end.
#include <cmath>
#include <iostream>

#include "engine/tilemap/tilemap.h"
#include "galactic/windows/panels.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

// Parks the player's ship at a fixed offset from enemies, runs the game in 100 ms steps and notes
// when harm and warnings come. Both tests set the difficulty, start play, close the character
// window and then call sit(), whose Run they judge. A time of -1 in a Run means the event did not
// happen.
class ScenarioGalacticDanger : public CombatFixture {
protected:
  // Only boots, where the base SetUp also starts play, so a test can set the difficulty before its
  // own play().
  void SetUp() override { boot({}); }
  struct Run {
    double firstDamage = -1, shieldVoice = -1, critical = -1, end = -1, lostIn5s = 0;
    int hits = 0;
  };
  Run sit(eng::Vec2 at, double seconds) {
    auto& s = gs();
    s.sector.tileMap->glideTo(s.ship.player, at.x, at.y, 1);
    h->step(2);
    double full = s.ship.shields + s.ship.shiphull;
    Run r;
    size_t snd = h->sounds().size();
    // A time is the start of its step: something in the first 100 ms is stamped 0, which is why
    // checks use >= 0 for "happened".
    for (int ms = 0; ms < seconds * 1000 && r.end < 0; ms += 100) {
      h->advance(100);
      if (r.firstDamage < 0 && s.ship.shields + s.ship.shiphull < full) r.firstDamage = ms;
      // Overwritten on each step until 5000 ms after the first damage, so with a first hit at 4000
      // the step at 9000 decides. Being a difference from the starting total, it is net of any
      // recharge.
      if (r.firstDamage >= 0 && ms - r.firstDamage <= 5000) r.lostIn5s = full - s.ship.shields - s.ship.shiphull;
      for (; snd < h->sounds().size(); ++snd) {
        const auto& p = h->sounds()[snd].path;
        if (p == "sounds/shieldsoffline.mp3" && r.shieldVoice < 0) r.shieldVoice = ms;
        if (p == "sounds/tolvi_critical.mp3" && r.critical < 0) r.critical = ms;
        r.hits += p == "sounds/shieldhit.mp3";
      }
      if (s.play.theygotme) r.end = ms;
    }
    std::cout << "first damage " << r.firstDamage << " ms, lost in 5 s " << r.lostIn5s << ", shield hits " << r.hits
              << ", shields voice " << r.shieldVoice << " ms, hull critical " << r.critical << " ms, end " << r.end
              << " ms (shields " << s.ship.maxshields << ", hull " << s.ship.maxhull << ")\n";
    return r;
  }
};

TEST_F(ScenarioGalacticDanger, TheFirstEnemiesOfSectorOne) {
  settings()["difficulty"] = "normal";
  play();
  auto& s = gs();
  galactic::closeCharacterWindow();
  int nearest = 0;
  double best = 1e9;
  for (auto& o : s.sector.enemy)
    if (o && o->alive() && o->type == galactic::Kind::enemy) {
      double d = std::hypot(o->pos()->x - ship().x, o->pos()->y - ship().y);
      std::cout << "enemy " << o->index << " at " << d << " strength " << o->strength << "\n";
      if (d < best) best = d, nearest = o->index;
    }
  ASSERT_GT(nearest, 0);
  auto c = *enemy(nearest).pos();
  // Alone, one ship of the sector costs about what its shots' figures say.
  auto one = sit({c.x + 1300, c.y}, 30);
  EXPECT_EQ(one.end, -1) << "one first-sector ship does not overcome the recharge in 30 s";
  EXPECT_GT(one.lostIn5s, 0);
  // With two more beside it the ship falls, and both voices warn first.
  addShip({c.x, c.y + 200}, 338);
  addShip({c.x, c.y - 200}, 338);
  // sit() measures from whatever shields and hull it finds, so the first run's losses must be made
  // good.
  s.ship.shields = s.ship.maxshields;
  s.ship.shiphull = s.ship.maxhull;
  auto three = sit({c.x + 1300, c.y + 50}, 60);
  ASSERT_GT(three.end, 0) << "three ships overcome the ship";
  EXPECT_GT(three.end - three.firstDamage, 5000) << "not within a few seconds";
  // Needed beside the next check, since a voice never heard is -1 and would pass as earlier than
  // the end.
  EXPECT_GE(three.shieldVoice, 0);
  EXPECT_LT(three.shieldVoice, three.end) << "the shields voice before the end";
  EXPECT_GE(three.critical, 0);
  EXPECT_LT(three.critical, three.end) << "the hull voice before the end";
}

TEST_F(ScenarioGalacticDanger, AHostilePlanetsRingInSectorOne) {
  settings()["difficulty"] = "normal";
  play();
  auto& s = gs();
  galactic::closeCharacterWindow();
  auto& p = base(1);
  p.friendly = 3;
  ++s.sector.hostilePlanets;
  auto c = *p.pos();
  auto r = sit({c.x + 800, c.y}, 30);
  // This also fails when no damage comes at all, because -1 is below 4000.
  EXPECT_GE(r.firstDamage, 4000) << "the ring itself hurts nothing; the harm comes with the defender's wave";
  EXPECT_EQ(r.end, -1) << "its one defender does not overcome the ship in 30 s";
}

