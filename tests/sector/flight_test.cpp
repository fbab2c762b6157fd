// Flight in each control mode: the joystick's dead zone, clamp and heading,
// the per-frame glide, the fire button's repeat and aim, tap-to-move, and
// the radar's blips.
#include <cmath>

#include "sector/combat_fixture.h"
#include "sector/windows/chart.h"

using sectortest::CombatFixture;
using eng::TouchPhase;

// Each test sends touches at screen points measured from a control's base, steps frames, then
// compares the sector state and the ship's map position. The last argument of h->touch identifies
// the finger, so a press, its moves and its lift must carry the same number.
class ScenarioSectorCombatFlight : public CombatFixture {
protected:
  // Every name but "joystick" yields the fire button's base. The pointer is dereferenced, so call
  // this only once emptySector has built the controls.
  eng::Vec2 base(const char* name) {
    auto* r = sector::res();
    auto& b = std::string(name) == "joystick" ? r->joystickBase : r->fireButtonBase;
    return {b->x, b->y};
  }
};

TEST_F(ScenarioSectorCombatFlight, JoystickDeadZoneClampAndPerFrameGlide) {
  emptySector(1);
  auto& s = st();
  auto b = base("joystick");
  s.playerImpulse = 2;  // T = 260 ms, 8 frames

  // Inside the dead zone: a token push that ends an orbit, turns the ship, moves nothing.
  s.orbiting = true;
  auto p0 = ship();
  h->touch(b.x + 40, b.y + 10, TouchPhase::Began, 7);
  // The offset (40, 10) is stored as a mere (1, 1), while the heading checked below still comes
  // from the real offset: atan2(10, 40) is about 14.04 degrees.
  EXPECT_EQ(s.xChange, 1);
  EXPECT_EQ(s.yChange, 1);
  h->step(3);
  EXPECT_FALSE(s.orbiting);
  EXPECT_NEAR(s.player->rotation, std::atan2(10, 40) * 180 / M_PI, 0.01);
  EXPECT_NEAR(ship().x, p0.x, 1e-3);

  // Out of it: 1/8 of the doubled offset each frame.
  h->touch(b.x + 70, b.y + 30, TouchPhase::Moved, 7);
  // One frame passes before the first reading, so that the difference spans exactly one frame of
  // steady glide: 2 x 70 / 8 = 17.5 across and 2 x 30 / 8 = 7.5 down.
  h->step();
  auto p1 = ship();
  h->step();
  auto p2 = ship();
  EXPECT_NEAR(p2.x - p1.x, 140.0 / 8, 0.01);
  EXPECT_NEAR(p2.y - p1.y, 60.0 / 8, 0.01);
  h->touch(b.x + 70, b.y + 30, TouchPhase::Ended, 7);
  EXPECT_FALSE(s.joystickActive);
  EXPECT_EQ(s.xChange, 0);

  // Far left: clamped at -100, and a push with no part right or down keeps the orbit.
  s.orbiting = true;
  h->touch(b.x, b.y, TouchPhase::Began, 8);
  h->touch(b.x - 150, b.y, TouchPhase::Moved, 8);
  // xChange keeps the raw -150. The clamp shows only in the movement, 2 x -100 / 8 = -25 a frame,
  // where the raw offset would give -37.5.
  EXPECT_EQ(s.xChange, -150);
  h->step();
  auto q1 = ship();
  h->step();
  EXPECT_NEAR(ship().x - q1.x, -200.0 / 8, 0.01);
  EXPECT_TRUE(s.orbiting);
  // The sign is dropped because atan2 gives +180 or -180 for a push straight left, depending on
  // the sign of the zero in its vertical part.
  EXPECT_NEAR(std::abs(s.player->rotation), 180, 0.01);
  h->touch(b.x - 150, b.y, TouchPhase::Ended, 8);
}

TEST_F(ScenarioSectorCombatFlight, UndockingSavesOnceWhenNoStarbaseIsNear) {
  emptySector(1);
  auto& s = st();
  // The ship starts 100 to the left of this starbase and flies right, so it passes the base and
  // must get 230 beyond it, about 330 in all, before it undocks.
  put("starbase", 8100, 8000, 10000);
  s.docked = true;
  auto b = base("joystick");
  h->touch(b.x, b.y, TouchPhase::Began, 3);
  h->touch(b.x + 100, b.y, TouchPhase::Moved, 3);
  h->step(2);
  EXPECT_TRUE(s.docked) << "still within 230 of the starbase";
  h->runUntil([&] { return !s.docked; }, 3000, "undocking");
  EXPECT_GT(ship().x - 8100, 229);
  h->touch(b.x + 100, b.y, TouchPhase::Ended, 3);
}

TEST_F(ScenarioSectorCombatFlight, FireButtonRepeatsWhileHeldAndAimsAlongTheKnob) {
  emptySector(1);
  auto& s = st();
  s.shootDelay = 336;
  s.torpedoes = 50;
  auto b = base("fire");
  int f0 = s.torpedoesfired;
  h->touch(b.x + 40, b.y, TouchPhase::Began, 5);
  EXPECT_EQ(s.torpedoesfired, f0 + 1) << "the press fires at once";
  EXPECT_FALSE(s.fireAiming);
  // Stops 2 ms after the fourth shot, well before a fifth would be due at 1344 ms.
  h->advance(1010);
  EXPECT_EQ(s.torpedoesfired, f0 + 4) << "0, 336, 672, 1008 ms";
  // A drag of two units turns the aim to the knob's bearing.
  h->touch(b.x + 40, b.y + 2, TouchPhase::Moved, 5);
  EXPECT_TRUE(s.fireAiming);
  EXPECT_EQ(s.torpedoesfired, f0 + 4) << "drags fire no extra shots";
  h->touch(b.x + 40, b.y + 2, TouchPhase::Ended, 5);
  // Had the repeat kept running, shots at 1344 and 1680 ms would fall into this second and raise
  // the count by two.
  h->advance(1000);
  EXPECT_EQ(s.torpedoesfired, f0 + 4) << "lifting the finger stops the fire";

  // Pressed 100 (50 + 50) down-left of the centre: the torpedo flies down-left of the ship.
  h->touch(b.x - 50, b.y + 50, TouchPhase::Began, 6);
  EXPECT_TRUE(s.fireAiming);
  // The newest torpedo is the last entry of the table. Its object is kept here because the test
  // follows it past the end of its flight.
  auto torp = s.torpedotable.back().obj;
  auto start = *torp->position();
  // The launch point follows the ship's heading and not the aim, so the torpedo starts to the
  // right of the ship and has crossed to its left ten frames later.
  EXPECT_NEAR(start.x, ship().x + 30, 0.5) << "launched 30 ahead along the heading";
  h->touch(b.x - 50, b.y + 50, TouchPhase::Ended, 6);
  h->step(10);
  auto mid = *torp->position();
  EXPECT_LT(mid.x, ship().x);
  EXPECT_GT(mid.y, ship().y);
  h->advance(800);
  EXPECT_FALSE(torp->position()) << "removed at the end of its 700 ms glide";
  // The entry stays in the table after its object has left the map, and only its kind changes.
  // Code that walks the table must expect entries without a position.
  EXPECT_EQ(s.torpedotable.back().kind, sector::Kind::SpentTorpedo);
}

TEST_F(ScenarioSectorCombatFlight, JoystickAndFireButtonHoldTheirOwnTouches) {
  emptySector(1);
  auto& s = st();
  s.shootDelay = 5000;
  auto jb = base("joystick"), fb = base("fire");
  // The two fingers interleave on purpose. If a control ignored the finger's number, the move of
  // finger 2 would overwrite the joystick's 90.
  h->touch(jb.x, jb.y, TouchPhase::Began, 1);
  h->touch(fb.x, fb.y, TouchPhase::Began, 2);
  h->touch(jb.x + 90, jb.y, TouchPhase::Moved, 1);
  h->touch(fb.x - 100, fb.y, TouchPhase::Moved, 2);
  EXPECT_EQ(s.xChange, 90);
  EXPECT_TRUE(s.fireAiming);
  h->touch(fb.x - 100, fb.y, TouchPhase::Ended, 2);
  EXPECT_TRUE(s.joystickActive) << "lifting the fire finger leaves the joystick held";
  h->touch(jb.x + 90, jb.y, TouchPhase::Ended, 1);
  EXPECT_FALSE(s.joystickActive);
}

TEST_F(ScenarioSectorCombatFlight, TapToMoveGlidesToTheTappedPointUnlessAnEnemyIsThere) {
  // The second argument chooses the control mode, here tap-to-move.
  emptySector(1, 2);
  auto& s = st();
  auto* r = sector::res();
  EXPECT_FALSE(r->joystick) << "mode 2 has no joystick";
  s.playerImpulse = 3;
  s.tapfirst = false;
  auto enemy = put("raider", 8880, 8000, 600);  // on screen, its ring clear of the ship
  h->step();
  auto at = onScreen(enemy->sprite);
  h->tap(at.x + 5, at.y);
  h->step(5);
  EXPECT_NEAR(ship().x, 8000, 1e-3) << "a tap on an enemy does not move the ship";

  auto c = eng::rt().content();
  double e0 = s.energy;
  h->tap(float(c.width / 2), float(c.height / 2 + 150));
  // The tolerance lets through one regeneration step of 5 energy, a result of e0 - 5, but not a
  // second one, and not a move that cost nothing.
  EXPECT_NEAR(s.energy, e0 - 10, 5.01) << "a move over 200 costs ship x 10 energy (less the regeneration between press and release)";
  auto target = r->tileMap->screenToMap(float(c.width / 2), float(c.height / 2 + 150), 3);
  EXPECT_TRUE(h->soundPlayed("sounds/engine.mp3"));
  // The time is worked out for impulse 3, the value set above. Half of it must find the ship still
  // gliding, and the 70 ms added to the second half cover the frames around the arrival.
  double t = sector::tapMoveTime(3, 0);
  h->advance(t / 2);
  EXPECT_TRUE(r->tileMap->isGliding(*s.player));
  h->advance(t / 2 + 70);
  EXPECT_NEAR(ship().x, target.x, 1);
  EXPECT_NEAR(ship().y, target.y, 1);
}

TEST_F(ScenarioSectorCombatFlight, RadarShowsEnemiesAndStarbasesWithinFiveRanges) {
  emptySector(1);
  auto& s = st();
  s.playerRange = 900;
  // Five ranges are 5 x 900 = 4500, and the limit itself is outside: 4499 shows, 4500 does not.
  // One radar unit stands for 60 map units, so this blip lies 4499 / 60 = 74.98 from the centre
  // and the starbase 600 / 60 = 10.
  put("raider", 8000 + 4499, 8000, 600);
  put("raider", 8000, 8000 - 4500, 600);
  put("starbase", 8000 - 600, 8000, 10000);
  // The sun is well within reach but must add neither a circle nor a square to the counts below.
  put("sun", 8000, 8600, 1600);
  h->step(2);
  auto* r = sector::res();
  int circles = 0, squares = 0;
  float cx = r->radar->x, cy = r->radar->y;
  for (auto& c : r->radarGroup->children()) {
    if (auto ci = std::dynamic_pointer_cast<eng::Circle>(c)) {
      ++circles;
      EXPECT_NEAR(ci->x - cx, 75, 0.02);
      EXPECT_NEAR(ci->y - cy, 0, 0.02);
    } else if (auto sq = std::dynamic_pointer_cast<eng::RectShape>(c)) {
      ++squares;
      EXPECT_NEAR(sq->x - cx, -10, 0.02);
    }
  }
  EXPECT_EQ(circles, 1) << "the raider at 4500 is out of the radar's reach";
  EXPECT_EQ(squares, 1);
}

TEST_F(ScenarioSectorCombatFlight, MouseWheelZoomsTheMapWithinItsLimitsAndStopsWithTheScene) {
  play(1);
  auto& map = *sector::res()->tileMap;
  const float start = map.scale();
  struct Case {
    float notches, expected;
  };
  // One notch away zooms in by a step; a fling is capped; the limits hold either way.
  for (Case c : {Case{1, start + eng::TileMap::WHEEL_ZOOM}, Case{-1, start}, Case{100, start + 4 * eng::TileMap::WHEEL_ZOOM},
                 Case{100, 1.0f}, Case{100, 1.2f}, Case{100, 1.25f}, Case{-100, 1.05f}, Case{-100, 0.85f}, Case{-100, 0.65f}, Case{-100, 0.5f}}) {
    EXPECT_TRUE(h->wheel(500, 300, c.notches));
    EXPECT_NEAR(map.scale(), c.expected, 1e-4f) << c.notches;
  }
  // Over a control, or with a window open over the map, the wheel is not the map's.
  auto menu = h->find("button1");
  ASSERT_TRUE(menu);
  auto b = menu->contentBounds();
  ASSERT_TRUE(b);
  EXPECT_FALSE(h->wheel(b->x + b->w / 2, b->y + b->h / 2, 1));
  sector::showWindowChart();
  h->step();
  EXPECT_FALSE(h->wheel(500, 300, 1));
  // One notch let through would have given 0.55.
  EXPECT_NEAR(map.scale(), 0.5f, 1e-4f) << "the map zoomed under a control or the chart";
  sector::closeWindowChart();
  h->step();
  EXPECT_TRUE(h->wheel(500, 300, 1));
  sector::removeScene();
  h->advance(200);
  EXPECT_FALSE(h->wheel(500, 300, 1)) << "a closed map still took the wheel";
}
