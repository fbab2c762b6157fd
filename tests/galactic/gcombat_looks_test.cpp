// Combat as the player sees it, at two screen shapes: each scene's effect is
// drawn inside the screen over the ship's level, and a short sequence of
// screenshots is kept for a look (in $QUORVANE_SHOTS when set).
#include <cstdlib>
#include <functional>

#include "engine/tilemap/tilemap.h"
#include "galactic/combat/fire.h"
#include "galactic/services/console.h"
#include "galactic/windows/panels.h"
#include "galactic/world/upkeep.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

// Plays nine short combat scenes at each of two screen sizes and saves three or four pictures of
// each. A scene holds an act that sets up and triggers the event, the times of its pictures, and
// whether an effect must be visible. The test plays afresh for a scene, clears the stage, runs the
// act and then steps the clock from picture to picture. Only the first picture of a flagged scene
// is checked by assertion; the others are for the eye.
class ScenarioGalacticLooks : public CombatFixture {
protected:
  void SetUp() override { boot({}); }
  // Without the variable the bare file name goes to the screenshot call, which then settles the
  // folder.
  std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("QUORVANE_SHOTS");
    return dir ? std::string(dir) + "/" + name : name;
  }
  // The effects now drawn whose picture lies inside the screen.
  int effectsOnScreen() {
    // Empty entries, effects no longer attached to a parent and effects without bounds are passed
    // over, so a finished effect left in the table does not count.
    auto& s = gs();
    int n = 0;
    for (auto& e : s.sector.eTable)
      if (e && e->parent())
        if (auto b = e->contentBounds()) {
          // Overlap is enough, so a picture partly cut off counts. The comparisons are strict: a
          // box at x = -10 with width 10 only touches the left edge and is not counted.
          float cw = float(eng::rt().content().width), ch = float(eng::rt().content().height);
          n += b->x + b->w > 0 && b->x < cw && b->y + b->h > 0 && b->y < ch;
        }
    return n;
  }
};

TEST_F(ScenarioGalacticLooks, CombatScenesShowTheirEffectsOnScreenAtTwoShapes) {
  struct Shape {
    int w, h;
  };
  struct Scene {
    std::string name;
    std::function<void()> act;
    std::vector<double> at;  // ms after the act for each picture
    bool effect;             // an effect must show on screen in the first picture
  };
  for (Shape sh : {Shape{1138, 640}, Shape{1920, 1080}}) {
    // The acts run only after playAt below, so each one asks gs() for the state itself instead of
    // sharing a reference taken here.
    std::vector<Scene> scenes = {
        {"torpedo-kill",
         [&] {
           auto& s = gs();
           s.ship.shotStrength = 100000;
           s.ship.weapons = 2;
           settings()["missiles"] = 10;
           s.ship.player->rotation = 0;
           s.ship.autoAim = false;
           auto& e = addShip(away(330));
           s.sector.enemywithfocus = e.index;
           galactic::shootPrimary(e.pos()->x, e.pos()->y);
           // Waits for the kill itself, for at most 2000 ms, so the picture at time 0 shows the
           // moment of the strike whatever the torpedo's flight took.
           h->runUntil([&] { return e.isdead; }, 2000, "the torpedo strikes");
         },
         {0, 200, 500},
         true},
        {"turret-kill",
         [&] {
           gs().ship.shotStrength = 100000;
           // The planet lies far off so that it stays out of the picture. Its turret and platform
           // are then both moved to one point near the ship, where the explosion can be seen.
           auto p = addPlanet(away(9000, 9000), 3, "planet", 950);
           auto at = away(260, 60);
           for (int slot : {p.turret, p.platform}) enemy(slot).sprite->x = at.x, enemy(slot).sprite->y = at.y;
           h->step(1);
           hit(enemy(p.turret), "torpedo");
         },
         {0, 200, 500},
         true},
        {"pirate-base-end",
         [&] {
           auto p = addPlanet(away(380, -40), 3, "pirate", 951);
           auto& b = base(p.slot);
           // A pirate base falls to the hit that finds its strength already at 0, so starting
           // there makes a single hit enough.
           b.strength = 0;
           hit(b, "torpedo");
         },
         {0, 250, 600},
         true},
        {"player-death",
         [&] {
           auto& s = gs();
           // With no shields and 10 of hull, damage of 1000 is sure to be fatal. The 330 ms that
           // follow belong to the act, so the first picture comes 330 ms after the blow.
           s.ship.shields = 0;
           s.ship.shieldStatus = 1;
           s.ship.shiphull = 10;
           galactic::addDamage(1000);
           h->advance(330);
         },
         {0, 300, 700},
         true},
        {"mine",
         [&] {
           auto& s = gs();
           s.ship.shields = s.ship.maxshields;
           auto& m = addOf("mine", away(120, 30), galactic::ListId::mines);
           // The handler is called directly with a made-up contact, so the scene does not depend
           // on the two pictures meeting in the physics.
           galactic::onPlayerCollision(event(s.ship.player, m.sprite));
         },
         {0, 150, 400},
         true},
        {"asteroid-hit",
         [&] {
           auto& s = gs();
           s.ship.shields = s.ship.maxshields;
           auto& a = addOf("asteroid", away(90, 0), galactic::ListId::asteroids);
           galactic::onPlayerCollision(event(s.ship.player, a.sprite));
         },
         {0, 150, 400},
         true},
        {"mining",
         [&] {
           auto& s = gs();
           auto& a = addOf("asteroid", away(200, -80), galactic::ListId::asteroids);
           // Strength far beyond what mining needs keeps the asteroid there through all three
           // pictures, the last 1000 ms after mining began.
           a.strength = 100000;
           s.play.mining = a.index;
           h->advance(400);
         },
         {0, 300, 600},
         false},
        {"death-ray",
         [&] {
           auto& s = gs();
           // The three ships stand about 300, 292 and 242 from the player, on different sides,
           // well inside the ray's reach of 1200.
           for (auto d : {eng::Vec2{300, 0}, eng::Vec2{-250, 150}, eng::Vec2{100, -220}}) addShip(away(d.x, d.y));
           h->step(2);
           s.play.deathRayEnabled = true;
           galactic::deathRay();
           h->advance(150);
         },
         {0, 200, 400},
         false},
        {"black-hole",
         [&] {
           auto& s = gs();
           galactic::SpawnRecord r;
           r.type = galactic::Kind::hole;
           r.itemx = away(260).x;
           r.itemy = away(260).y;
           galactic::spawn(r);
           // The hole just spawned is the last of the starbases, so it has to be fetched before
           // anything else is added to that list.
           galactic::onPlayerCollision(event(s.ship.player, s.sector.starbases.back()->sprite));
           // Counting these 200 ms, the pictures fall at 200, 1500, 2200 and 2800 ms after
           // contact: the ship shrinking, the relocation at 1.5 s, the growth, and the end.
           h->advance(200);
         },
         {0, 1300, 2000, 2600},
         false},
    };
    for (auto& sc : scenes) {
      SCOPED_TRACE(sc.name + " at " + std::to_string(sh.w));
      playAt(sh.w, sh.h);
      galactic::closeCharacterWindow();
      // A quiet stage: the sector's own ships stay out of the picture.
      for (auto& o : gs().sector.enemy)
        if (o) galactic::removeObject(*o), o->isdead = true;
      h->step(3);
      sc.act();
      double last = 0;
      for (size_t i = 0; i < sc.at.size(); ++i) {
        // The times count from the end of the act, while advance takes a span, so the last time is
        // subtracted: 0, 200, 500 become steps of 0, 200 and 300. The list must therefore be in
        // rising order.
        h->advance(sc.at[i] - last);
        last = sc.at[i];
        if (i == 0 && sc.effect) {
          EXPECT_GE(effectsOnScreen(), 1) << "its effect shows on the screen";
        }
        // Gives names such as combat-mine-1138-1.png. Only the width tells the shapes apart, so
        // two shapes of equal width would overwrite each other's pictures.
        h->screenshot(shotPath("combat-" + sc.name + "-" + std::to_string(sh.w) + "-" + std::to_string(i + 1) +
                               ".png"));
      }
    }
  }
}
