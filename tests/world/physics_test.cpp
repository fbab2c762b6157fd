// Physics world: contact events, their delivery rules, response, ray casts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/world.h"
#include "harness/harness.h"

using namespace eng;
using namespace eng::physics;

namespace {

// One delivered event as plain values. The defaulted comparison lets a test check a whole log,
// order included, against a list.
struct Got {
  std::string who, phase, other;
  int self, otherEl;
  bool operator==(const Got&) const = default;
};
// Lets the test library print a readable log when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Got& g) {
  return o << g.who << " " << g.phase << " " << g.other << " " << g.self << "/" << g.otherEl;
}

// A world with named objects on one group, and a log of every event.
struct UnitPhysics : ::testing::Test {
  harness::Harness h;
  GroupPtr layer = newGroup(nullptr);
  std::unique_ptr<World> world;
  std::vector<Got> log;

  // Must run before object, which uses the world without a check. A second call replaces the world
  // and drops the bodies of the old one.
  void make(bool response = false) { world = std::make_unique<World>(WorldOptions{response}); }

  // The 10 x 10 rectangle only carries position and name; the contact size comes from the fixtures
  // in def. Pass listen = false to keep the object out of the log or to give it a listener of the
  // test's own.
  DisplayPtr object(const std::string& name, float x, float y, BodyDef def, bool listen = true) {
    DisplayPtr o = newRect(layer.get(), x, y, 10, 10);
    o->name = name;
    EXPECT_TRUE(world->addBody(o, def));
    if (listen) listenTo(o);
    return o;
  }
  void listenTo(const DisplayPtr& o) {
    world->setCollisionListener(o, [this](const CollisionEvent& e) {
      // Names are copied as text, so log entries stay readable after a test removes the objects.
      log.push_back({e.self->name, e.phase, e.other ? e.other->name : "?", e.selfElement, e.otherElement});
    });
  }
  static BodyDef ship() { return {BodyType::Dynamic, {FixtureDef::circle(40, 5, 1, 0)}}; }
  // Fixtures are numbered from 1 in list order: element 1 is the hull of radius 48, element 2 a
  // sensor ring of radius 750.
  static BodyDef enemy() {
    return {BodyType::Dynamic, {FixtureDef::circle(48, 4, 1, 0.1f), FixtureDef::circle(750, 0, 0, 0, true)}};
  }
  static BodyDef sensor(BodyType t, float r) { return {t, {FixtureDef::circle(r, 0, 0, 0, true)}}; }
  // Each step is one frame, so 30 steps make one second.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world->step(FRAME_MS);
  }
};

}  // namespace

TEST_F(UnitPhysics, HullAndRingPhasesCarryBothFixtureNumbers) {
  make();
  auto e = object("raider", 0, 0, enemy());
  auto s = object("player", 2000, 0, ship());
  step();
  EXPECT_TRUE(log.empty());

  // The ring and the ship's hull meet below a distance of 750 + 40 = 790, the two hulls below 48 +
  // 40 = 88. At 700 just the first holds; at 60 both do.
  s->x = 700;  // inside the ring, outside the hull
  step();
  EXPECT_EQ(log, (std::vector<Got>{{"raider", "began", "player", 2, 1}, {"player", "began", "raider", 1, 2}}));
  log.clear();

  s->x = 60;  // hulls touch as well
  step();
  EXPECT_EQ(log, (std::vector<Got>{{"raider", "began", "player", 1, 1}, {"player", "began", "raider", 1, 1}}));
  log.clear();
  step(3);
  EXPECT_TRUE(log.empty()) << "a lasting overlap is reported once";

  s->x = 3000;
  step();
  // Two overlaps end and each is told to both sides, which makes four events. Two of them are then
  // looked up without regard to their order.
  ASSERT_EQ(log.size(), 4u);
  for (auto& g : log) EXPECT_EQ(g.phase, "ended");
  EXPECT_NE(std::find(log.begin(), log.end(), Got{"player", "ended", "raider", 1, 2}), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), Got{"player", "ended", "raider", 1, 1}), log.end());
}

TEST_F(UnitPhysics, SensorOverlapsAreReported) {
  make();
  object("sun", 0, 0, sensor(BodyType::Static, 92));
  object("torpedo", 500, 0, sensor(BodyType::Dynamic, 16));
  step();
  EXPECT_TRUE(log.empty());
  // The radii add up to 92 + 16 = 108, so 100 overlaps and the earlier 500 did not. Two sensors
  // still report each other although neither is solid.
  layer->findByName("torpedo")->x = 100;
  step();
  EXPECT_EQ(log, (std::vector<Got>{{"sun", "began", "torpedo", 1, 1}, {"torpedo", "began", "sun", 1, 1}}));
}

TEST_F(UnitPhysics, TorpedoRemovedInAHandlerScoresOnce) {
  make();
  int hits = 0;
  size_t logAtRemoval = 0;
  auto torpedo = object("torpedo", 5000, 0, sensor(BodyType::Dynamic, 16), false);
  for (const char* n : {"raider1", "raider2"}) {
    // The seventh letter of the name is its number: raider1 stands at -20 and raider2 at 20, both
    // within 48 + 16 = 64 of the point where the torpedo will appear.
    auto e = object(n, n[6] == '1' ? -20 : 20, 0, {BodyType::Dynamic, {FixtureDef::circle(48, 4, 1, 0)}}, false);
    world->setCollisionListener(e, [&, this](const CollisionEvent& ev) {
      // The raiders stand 40 apart and overlap each other too, so events that are not about the
      // torpedo are passed over.
      if (ev.phase != "began" || ev.other->name != "torpedo") return;
      ++hits;
      logAtRemoval = log.size();
      // The other raider's overlap was found in the same step, and this removal must keep it from
      // being delivered. The log size noted just before separates what the torpedo was told
      // earlier from anything told after.
      world->removeBody(*ev.other);
      ev.other->removeSelf();
    });
  }
  listenTo(torpedo);
  torpedo->x = 0;  // both enemies at once
  // The second step would bring out a hit that was merely postponed.
  step(2);
  EXPECT_EQ(hits, 1);
  for (size_t i = logAtRemoval; i < log.size(); ++i) EXPECT_NE(log[i].who, "torpedo") << "after its removal: " << log[i];
  EXPECT_FALSE(world->hasBody(*torpedo));
}

TEST_F(UnitPhysics, RemovedBodyEndsItsOverlapsForTheSurvivorsOnly) {
  make();
  auto sun = object("sun", 0, 0, sensor(BodyType::Static, 450));
  object("player", 100, 0, ship());
  // Player and raider are about 224 apart and need less than 88 to touch, so the sun is the only
  // partner either has.
  object("raider", 0, 200, {BodyType::Dynamic, {FixtureDef::circle(48, 4, 1, 0)}});
  step();
  log.clear();

  ASSERT_TRUE(world->removeBody(*sun));
  step();
  // The order in which survivors are told is not part of the rule, so the log is sorted by name
  // before comparing.
  std::sort(log.begin(), log.end(), [](auto& a, auto& b) { return a.who < b.who; });
  EXPECT_EQ(log, (std::vector<Got>{{"player", "ended", "sun", 1, 1}, {"raider", "ended", "sun", 1, 1}}));
  log.clear();

  // Taking the display object away has the same effect at the next step.
  world->addBody(sun, sensor(BodyType::Static, 450));
  step();
  log.clear();
  sun->removeSelf();
  step();
  EXPECT_EQ(log.size(), 2u);
  for (auto& g : log) {
    EXPECT_EQ(g.phase, "ended");
    EXPECT_NE(g.who, "sun");
  }
  EXPECT_FALSE(world->hasBody(*sun));
}

TEST_F(UnitPhysics, BodiesAddedAndRemovedFromAHandlerAreSafe) {
  make();
  auto mine = object("mine", 0, 0, sensor(BodyType::Dynamic, 32), false);
  auto ship_ = object("player", 500, 0, ship());
  int spawned = 0;
  // The mine removes its own body while its own listener is running, then adds another body from
  // there. The world must allow both in the middle of delivering events.
  world->setCollisionListener(mine, [&, this](const CollisionEvent& ev) {
    if (ev.phase != "began") return;
    world->removeBody(*ev.self);
    ev.self->removeSelf();
    // A new body right away overlapping the ship: reported next step.
    object("cargo" + std::to_string(++spawned), 0, 0, sensor(BodyType::Static, 40), true);
  });
  ship_->x = 0;
  step();
  EXPECT_EQ(spawned, 1);
  // Drops what the first step logged, such as the player's meeting with the mine, so the next step
  // shows the cargo alone.
  log.clear();
  step();
  EXPECT_EQ(log, (std::vector<Got>{{"cargo1", "began", "player", 1, 1}, {"player", "began", "cargo1", 1, 1}}));
}

TEST_F(UnitPhysics, ResponseSwitchDecidesWhetherBodiesPush) {
  for (bool response : {false, true}) {
    SCOPED_TRACE(response ? "response on" : "response off");
    log.clear();
    // The second round starts with an empty layer and, through make, a fresh world.
    layer->clear();
    make(response);
    auto a = object("a", 0, 0, ship());
    // Two circles of radius 40 at a distance of 70 overlap by 10 from the start, so there is
    // contact in both rounds.
    auto b = object("b", 70, 0, ship());
    world->setLinearVelocity(*a, 300, 0);
    // 15 frames are half a second: at 300 a second body a travels 150 if nothing stops it. Without
    // response it passes through b, which stays at 70.
    step(15);
    EXPECT_FALSE(log.empty()) << "contacts are reported either way";
    if (response) {
      EXPECT_GT(b->x, 75);
    } else {
      EXPECT_FLOAT_EQ(b->x, 70);
      EXPECT_NEAR(a->x, 150, 1);
    }
  }
}

TEST_F(UnitPhysics, GamePositionsMoveBodiesAndDynamicMotionMovesSprites) {
  make();
  auto d = object("d", 0, 0, ship(), false);
  auto k = object("k", 0, 500, sensor(BodyType::Kinematic, 10), false);
  world->setLinearVelocity(*d, 90, 0);
  world->setAngularVelocity(*d, 90);
  world->setAngularVelocity(*k, -30);
  step(30);  // one second
  EXPECT_NEAR(d->x, 90, 0.5);
  EXPECT_NEAR(d->rotation, 90, 0.5);
  EXPECT_NEAR(k->rotation, -30, 0.5);

  // Writing the sprite's position moves the body at the next step and keeps its velocity: 90 a
  // second adds 3 in one frame, giving 4003. The ray along x = 4000 passes within the radius of 40
  // and so shows that the body came along.
  d->x = 4000;
  d->y = 4000;
  step();
  auto hit = world->rayCastAny(4000, 3000, 4000, 5000);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, d);
  EXPECT_NEAR(d->x, 4003, 0.5) << "moves on from where the game put it";
}

TEST_F(UnitPhysics, RayCastsSortFilterAndSkip) {
  make();
  auto far = object("starbase", 1000, 0, sensor(BodyType::Static, 150), false);
  auto e = object("raider", 400, 0, enemy(), false);
  auto mine = object("mine", 200, 0, sensor(BodyType::Dynamic, 32), false);
  step();

  auto all = world->rayCastAll(0, 0, 2000, 0);
  std::vector<std::pair<std::string, int>> got;
  for (auto& hit : all) got.push_back({hit.object->name, hit.element});
  // The ray starts inside the raider's ring, which it therefore does not cross.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"mine", 1}, {"raider", 1}, {"starbase", 1}}));
  ASSERT_EQ(all.size(), 3u);
  // Each hit is where the ray enters the circle: 200 - 32 = 168, 400 - 48 = 352 and 1000 - 150 =
  // 850.
  EXPECT_NEAR(all[0].x, 168, 0.5);
  EXPECT_NEAR(all[1].x, 352, 0.5);
  EXPECT_NEAR(all[2].x, 850, 0.5);

  // From outside, the ring is crossed first; a filter picks hulls of others.
  auto hulls = world->rayCastAll(-2000, 0, 2000, 0, [&](const DisplayObject& o, int el) {
    return el == 1 && &o != mine.get();
  });
  got.clear();
  for (auto& hit : hulls) got.push_back({hit.object->name, hit.element});
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"raider", 1}, {"starbase", 1}}));
  auto rings = world->rayCastAll(-2000, 0, 2000, 0, [](const DisplayObject&, int el) { return el == 2; });
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_NEAR(rings[0].x, 400 - 750, 0.5);

  EXPECT_TRUE(world->rayCastAny(0, 0, 2000, 0));
  // At y = 300 the ray misses every hull, the largest having a radius of 150. The raider's ring
  // reaches that far, but the filter turns it down.
  EXPECT_FALSE(world->rayCastAny(0, 300, 2000, 300, [](const DisplayObject&, int el) { return el == 1; }));
  // A ray without length gives an empty result.
  EXPECT_TRUE(world->rayCastAll(5, 5, 5, 5).empty());
  world->removeBody(*e);
  // Mine and starbase remain; the raider's body no longer takes part in ray casts.
  EXPECT_EQ(world->rayCastAll(0, 0, 2000, 0).size(), 2u);
  (void)far;
}

TEST_F(UnitPhysics, ActivityOffSilencesAndSleepKeepsVelocity) {
  make();
  auto a = object("a", 0, 0, ship());
  auto b = object("b", 1000, 0, ship());
  world->setActivity(*b, Activity::Off);
  // Both bodies now share one spot, and the overlap is still there when b is switched back on. It
  // is then reported as new, once to each side.
  b->x = 0;
  step();
  EXPECT_TRUE(log.empty()) << "a body that is off meets nothing";
  world->setActivity(*b, Activity::Awake);
  step();
  EXPECT_EQ(log.size(), 2u);

  world->setLinearVelocity(*a, 60, 0);
  // Sleep stops the motion but keeps the velocity of 60, so after waking 30 steps carry the body
  // 60 further. The overlap with b does not disturb this, as response is off.
  world->setActivity(*a, Activity::Asleep);
  float x = a->x;
  step(10);
  EXPECT_FLOAT_EQ(a->x, x);
  world->setActivity(*a, Activity::Awake);
  EXPECT_NEAR(world->linearVelocity(*a).x, 60, 1e-3);
  step(30);
  EXPECT_NEAR(a->x, x + 60, 0.5);
}
