// The tile-map engine: placing, glides, cells, view, culling and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/world.h"
#include "engine/tilemap/tilemap.h"
#include "harness/harness.h"

using namespace eng;

namespace {

struct UnitTileMap : ::testing::Test {
  harness::Harness h;  // 1138 x 640 content units
  TileMap map;
  int level1 = 0;

  // The zoom limits are set before the view, which clamps to them. 7168 is the centre of cell (4,
  // 4), because 3.5 * 2048 = 7168.
  void SetUp() override {
    map.openMap("stars.tmx");
    map.zoomMin = 0.5f;
    map.zoomMax = 1.25f;
    map.setView(1, Vec2{7168, 7168});
    level1 = map.spriteLayerOfLevel(1);
  }
  // The options are taken by value because the name parameter overwrites the one inside them. A
  // 64-unit square placed at 128 gets a scale of 2.
  DisplayPtr place(float x, float y, const std::string& name = "", PlaceOptions opt = {}) {
    auto r = newRect(nullptr, 0, 0, 64, 64);
    opt.name = name;
    EXPECT_TRUE(map.placeOnMap(r, level1, x, y, 128, 128, opt));
    return r;
  }
};

}  // namespace

TEST_F(UnitTileMap, LayoutPutsLevelThreeBeneathTwoBeneathOne) {
  EXPECT_EQ(map.mapWidth(), 16384);
  EXPECT_EQ(map.spriteLayerOfLevel(3), 2);
  EXPECT_EQ(map.spriteLayerOfLevel(2), 5);
  EXPECT_EQ(map.spriteLayerOfLevel(1), 6);
  // Layers count from 1, so 0 can stand for a level the map does not have.
  EXPECT_EQ(map.spriteLayerOfLevel(4), 0);
  auto& kids = map.mapGroup()->children();
  ASSERT_EQ(kids.size(), 6u);
  // Layer numbers start at 1 and children at 0. Later children draw over earlier ones, which is
  // what puts level 1 on top.
  for (int layer = 1; layer <= 6; ++layer) EXPECT_EQ(map.layerGroup(layer), kids[size_t(layer) - 1].get());
  EXPECT_EQ(map.layerGroup(7), nullptr);
  EXPECT_FALSE(map.placeOnMap(newRect(nullptr, 0, 0, 4, 4), 1, 0, 0, 4, 4)) << "not on the background";
}

TEST_F(UnitTileMap, PlacingScalesAndNamesUniquely) {
  auto a = place(1000, 1000, "torpedo");
  EXPECT_FLOAT_EQ(a->xScale, 2);
  EXPECT_FLOAT_EQ(a->x, 1000);
  auto b = place(1000, 1000, "torpedo");
  auto c = place(1000, 1000, "torpedo");
  EXPECT_EQ(b->name, "torpedo1");
  EXPECT_EQ(c->name, "torpedo2");
  map.removeFromMap(b, true);
  EXPECT_FALSE(b->position());
  auto d = place(1000, 1000, "torpedo");
  EXPECT_EQ(d->name, "torpedo1") << "a removed sprite frees its name";
  // The filter wants the exact name: torpedo1 and torpedo2 are not counted under torpedo.
  EXPECT_EQ(map.listMapSprites("torpedo").size(), 1u);
  EXPECT_EQ(map.listMapSprites("torpedo1").size(), 1u);
  EXPECT_TRUE(map.listMapSprites("ghost").empty());

  // Lines drawn straight into a line layer are listed as well.
  auto line = newLine(map.layerGroup(3), 0, 0, 100, 100);
  // The three torpedoes still placed and the line make four.
  EXPECT_EQ(map.listMapSprites().size(), 4u);
  (void)line;

  // Sprites stay on the map; keepInsideMap keeps their whole size inside.
  auto edge = place(-50, 20000);
  auto kept = place(10, 16380, "", PlaceOptions{.keepInsideMap = MapSides::all()});
  // An ordinary sprite is clamped by its centre, so it may rest on the edge at 0 or 16384. With
  // keepInsideMap half its size of 128 is held back as well, giving 64 and 16320.
  map.stepMap();
  EXPECT_FLOAT_EQ(edge->x, 0);
  EXPECT_FLOAT_EQ(edge->y, 16384);
  EXPECT_FLOAT_EQ(kept->x, 64);
  EXPECT_FLOAT_EQ(kept->y, 16384 - 64);
}

// Names stay the first free of base, base1, base2 ... through any mix of
// placements and removals, with bases that are themselves another's numbered
// names ("ray1" is ray's number 1) and numbers past ten, checked against
// that rule written out plainly.
TEST_F(UnitTileMap, NamesAreTheFirstFreeThroughRemovalsAndOverlappingBases) {
  std::set<std::string> inUse;
  // The plain form of the rule, slow but easy to check: try the base, then count up from 1 until a
  // name is free.
  auto firstFree = [&](const std::string& base) {
    if (!inUse.count(base)) return base;
    for (int i = 1;; ++i)
      if (!inUse.count(base + std::to_string(i))) return base + std::to_string(i);
  };
  std::vector<DisplayPtr> placed;
  // The bases collide on purpose: ray12 is number 12 of ray and also number 2 of ray1. Numbering
  // starts at 1, so ray0 is never handed out for ray.
  const char* bases[] = {"ray", "ray1", "ray12", "ray1", "ray", "ray0"};
  uint32_t seed = 7;
  // The fixed seed repeats the same sequence on every run, so a failing step number can be found
  // again.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
  for (int step = 0; step < 3000; ++step) {
    // Once more than five are placed, about one turn in three removes a sprite. Placements
    // outnumber removals, so the numbers climb well past ten while gaps keep opening below.
    if (placed.size() > 5 && next() % 3 == 0) {
      size_t k = next() % placed.size();
      // The name is freed in the model together with the removal, so both sides offer it again
      // from the next placement on.
      inUse.erase(placed[k]->name);
      map.removeFromMap(placed[k], true);
      placed.erase(placed.begin() + long(k));
      continue;
    }
    std::string base = bases[next() % std::size(bases)];
    std::string want = firstFree(base);
    auto o = place(500, 500, base);
    ASSERT_EQ(o->name, want) << "step " << step << ", base " << base;
    inUse.insert(want);
    placed.push_back(o);
  }
  // A name never comes out twice while in use.
  std::set<std::string> seen;
  for (auto& o : map.listMapSprites()) EXPECT_TRUE(seen.insert(o->name).second) << o->name;
  // Closing the map starts every counter again.
  map.closeMap();
  map.openMap("stars.tmx");
  // The layer is asked for again because the map was opened anew.
  level1 = map.spriteLayerOfLevel(1);
  EXPECT_EQ(place(500, 500, "ray")->name, "ray");
  EXPECT_EQ(place(500, 500, "ray")->name, "ray1");
}

TEST_F(UnitTileMap, CellsAreCeilOfPositionOverCellSize) {
  // Cell 0 comes from position 0 alone, 2048 still belongs to cell 1, and 2049 starts cell 2.
  const std::pair<float, int> cases[] = {{0, 0}, {1, 1}, {2048, 1}, {2049, 2}, {16384, 8}};
  for (auto [pos, cell] : cases) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(mapCellOf(pos), cell);
    // The mirrored y tests the other axis with the same cases: for 2049 it is 14335, which lies in
    // cell 7.
    auto s = place(pos, 16384 - pos);
    map.stepMap();
    EXPECT_EQ(map.cellAt(s->x, s->y), std::make_pair(cell, mapCellOf(16384 - pos)));
  }
}

// Converting a float beyond the range of int is undefined in C++, so mapCellOf has to bound the
// quotient first. The limit is one thousand million either way, and a value that is not a number
// gives cell 0.
TEST(UnitTileMapCells, FarOrBrokenPositionsGiveABoundedCell) {
  struct Case {
    float pos, cellSize;
    int cell;
  } cases[] = {
      {3e38f, 2048, 1000000000},        {-3e38f, 2048, -1000000000},
      {1, 1e-30f, 1000000000},          {std::nanf(""), 2048, 0},
      {INFINITY, 2048, 1000000000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(mapCellOf(c.pos, c.cellSize), c.cell);
  }
}

TEST_F(UnitTileMap, GlidesTakeCeilOfMsOver33Point3Steps) {
  // The divisor is 33.3, not a thirtieth of a second: 100 / 33.3 is just over 3 and so takes four
  // steps. Even 0 ms takes one step, so the completion comes from a map step and not from the
  // order itself.
  const std::pair<double, int> cases[] = {{270, 9}, {140, 5}, {100, 4}, {66.6, 2}, {33.3, 1}, {1, 1}, {0, 1}};
  for (auto [ms, steps] : cases) {
    SCOPED_TRACE(ms);
    auto s = place(1000, 1000);
    int done = 0;
    map.glideTo(s, 1900, 1000, ms, easing::linear, [&] { ++done; });
    for (int i = 1; i < steps; ++i) {
      map.stepMap();
      EXPECT_TRUE(map.isGliding(*s));
      // Progress goes by the step count: with 270 ms each of the nine steps covers 100 of the 900.
      EXPECT_NEAR(s->x, 1000 + 900.0 * i / steps, 0.01);
    }
    EXPECT_EQ(done, 0);
    map.stepMap();
    EXPECT_FLOAT_EQ(s->x, 1900);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(map.isGliding(*s));
    // One step more proves that the completion does not run twice.
    map.stepMap();
    EXPECT_EQ(done, 1);
  }
}

TEST_F(UnitTileMap, GlidesFollowTheirEasingAndClampTheTarget) {
  auto lin = place(1000, 1000);
  auto eased = place(1000, 1000);
  map.glideTo(lin, 2000, 1000, 300);
  map.glideTo(eased, 2000, 1000, 300, easing::inOutSine);
  // 300 ms take ten steps, so two steps are a fifth of the way: 1200 on the straight glide, about
  // 1095 on the eased one, which starts slowly.
  for (int i = 0; i < 2; ++i) map.stepMap();
  EXPECT_NEAR(lin->x, 1000 + 1000 * 2.0 / 10, 0.01);
  EXPECT_NEAR(eased->x, 1000 + 1000 * easing::inOutSine(0.2), 0.01);
  EXPECT_LT(eased->x, lin->x);

  auto out = place(100, 100);
  // The target is clamped to the map, so the glide ends on the corner (0, 16384) after its four
  // steps.
  map.glideTo(out, -500, 90000, 100);
  for (int i = 0; i < 4; ++i) map.stepMap();
  EXPECT_FLOAT_EQ(out->x, 0);
  EXPECT_FLOAT_EQ(out->y, 16384);
}

TEST_F(UnitTileMap, GlideOrdersWhileGlidingAreIgnoredAndStopCompletesAtOnce) {
  auto s = place(1000, 1000);
  std::vector<std::string> calls;
  map.glideTo(s, 2000, 1000, 1000, easing::linear, [&] { calls.push_back("first"); });
  // While the first glide runs, later orders are dropped and not queued: y stays at 1000 and the
  // second completion never runs.
  map.glideTo(s, 1000, 5000, 100, easing::linear, [&] { calls.push_back("second"); });
  map.glideBy(s, 0, 500);
  map.stepMap();
  map.stepMap();
  EXPECT_FLOAT_EQ(s->y, 1000);
  EXPECT_GT(s->x, 1000);

  float x = s->x;
  // Stopping leaves the sprite where it is, short of the target, and calls the completion inside
  // this call, before any further step.
  map.stopGlide(s);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  map.stepMap();
  EXPECT_FLOAT_EQ(s->x, x);
  map.stopGlide(s);  // not gliding: nothing
  EXPECT_EQ(calls.size(), 1u);

  // A completion may order the next glide at once.
  map.glideTo(s, 3000, 1000, 33, easing::linear, [&] { map.glideTo(s, 3000, 3000, 33); });
  // 33 ms is one step, at whose end the completion orders the second glide. That glide does not
  // advance within the same step, so the sprite is still gliding here and arrives with the next.
  map.stepMap();
  EXPECT_TRUE(map.isGliding(*s));
  map.stepMap();
  EXPECT_FLOAT_EQ(s->y, 3000);

  map.glideBy(s, -100, 50);
  // A glideBy without a duration is done in one step.
  map.stepMap();
  EXPECT_FLOAT_EQ(s->x, 2900);
  EXPECT_FLOAT_EQ(s->y, 3050);
}

TEST_F(UnitTileMap, RemovingEndsGlideWithoutCompletionAndStopsFollowing) {
  auto ship = place(5000, 5000, "player");
  int done = 0;
  map.followWithView(ship);
  map.glideTo(ship, 6000, 5000, 500, easing::linear, [&] { ++done; });
  map.stepMap();
  // The view is moved after the glide within a step, so it shows the sprite's new place and not
  // the previous one.
  EXPECT_FLOAT_EQ(map.viewCentre().x, ship->x);
  map.removeFromMap(ship, false);
  EXPECT_TRUE(ship->position()) << "kept alive when not destroyed";
  EXPECT_EQ(ship->parent(), nullptr);
  EXPECT_FALSE(map.followed());
  float cx = map.viewCentre().x;
  // The glide needed 16 steps in all, so 20 more would have finished it had it survived the
  // removal.
  for (int i = 0; i < 20; ++i) map.stepMap();
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(map.viewCentre().x, cx);
  EXPECT_TRUE(map.listMapSprites("player").empty());

  // A sprite removed behind the map's back is forgotten at the next step.
  auto other = place(100, 100, "player");
  map.glideTo(other, 900, 100, 300, easing::linear, [&] { ++done; });
  // Here the map is not told. The next step has to notice, drop the glide without its completion
  // and free the name.
  other->removeSelf();
  map.stepMap();
  EXPECT_FALSE(map.isPlaced(*other));
  EXPECT_EQ(place(100, 100, "player")->name, "player");
  EXPECT_EQ(done, 0);
}

TEST_F(UnitTileMap, ViewFollowsZoomsWithinLimitsAndConvertsScreenPoints) {
  auto ship = place(3000, 4000);
  map.followWithView(ship);
  map.glideTo(ship, 3400, 4000, 100);  // four steps of 100
  map.stepMap();
  EXPECT_FLOAT_EQ(map.viewCentre().x, 3100);
  // The middle of the screen, (569, 320), is the centre of the view at whatever scale.
  Vec2 p = map.screenToMap(1138 / 2.f, 320, level1);
  EXPECT_NEAR(p.x, 3100, 0.01);
  EXPECT_NEAR(p.y, 4000, 0.01);

  // Giving just a scale keeps the centre. 5 and 0.1 are pulled to the limits of 1.25 and 0.5; at
  // 0.5 a screen distance of 100 covers 200 on the map.
  map.setView(5);
  EXPECT_FLOAT_EQ(map.scale(), 1.25f);
  map.setView(0.1f);
  EXPECT_FLOAT_EQ(map.scale(), 0.5f);
  p = map.screenToMap(1138 / 2.f + 100, 320, level1);
  EXPECT_NEAR(p.x, 3100 + 200, 0.01);
}

TEST_F(UnitTileMap, PinchMovesScaleAtMostALittleAndDragSuspendsFollowing) {
  map.allowPinchZoom(true);
  map.allowDragScroll(true);
  h.rt().input().setMultitouch(true);
  auto ship = place(7000, 7000);
  map.followWithView(ship);
  map.setView(1);
  h.touch(500, 320, TouchPhase::Began, 1);
  h.touch(600, 320, TouchPhase::Began, 2);
  float before = map.scale();
  h.touch(1100, 320, TouchPhase::Moved, 2);  // fingers ten times apart
  EXPECT_NEAR(map.scale(), before + 0.025f, 1e-5);
  // At 0.025 a move, twenty moves could take the scale from 1.025 to 1.525, so the upper limit has
  // to hold here too.
  for (int i = 0; i < 20; ++i) h.touch(1100.f + float(i), 320, TouchPhase::Moved, 2);
  EXPECT_LE(map.scale(), 1.25f);
  EXPECT_TRUE(map.followed()) << "a pinch is no drag";
  // Both fingers are lifted first, so that the next touch counts as a drag and not as part of the
  // pinch.
  h.touch(1100, 320, TouchPhase::Ended, 2);
  h.touch(500, 320, TouchPhase::Ended, 1);

  map.setView(1);
  h.touch(500, 300, TouchPhase::Began, 3);
  // The map goes with the finger, so the centre moves the opposite way: 100 left and 50 up turn
  // (7000, 7000) into (7100, 7050). At scale 1 screen and map units are equal.
  h.touch(400, 250, TouchPhase::Moved, 3);
  EXPECT_FALSE(map.followed());
  EXPECT_FLOAT_EQ(map.viewCentre().x, 7100);
  EXPECT_FLOAT_EQ(map.viewCentre().y, 7050);
  h.touch(400, 250, TouchPhase::Ended, 3);
  map.stepMap();
  EXPECT_FLOAT_EQ(map.viewCentre().x, 7100) << "stays until followed again";
  map.followWithView(ship);
  map.stepMap();
  EXPECT_FLOAT_EQ(map.viewCentre().x, 7000);
}

TEST_F(UnitTileMap, PhysicsIsAwakeInViewAsleepInTheRingAndOffBeyond) {
  physics::World world;
  map.setPhysics(&world);
  // The view spans x from 6599 to 7737, inside the cell's 6144 to 8192, and its height of 640 fits
  // as well.
  map.setView(1, map.cellCentre(4, 4));  // the view shows cell (4, 4) only
  auto body = [&](int cx, int cy, bool keep = false) {
    Vec2 c = map.cellCentre(cx, cy);
    auto s = place(c.x, c.y, "", PlaceOptions{.keepPhysicsOffscreen = keep});
    world.addBody(s, {physics::BodyType::Dynamic, {physics::FixtureDef::circle(40, 1, 0, 0)}});
    return s;
  };
  // One body in the visible cell, one diagonally next to it in the ring, one two cells away, and
  // one far off that keeps its physics on request.
  auto inView = body(4, 4), ring = body(5, 3), off = body(6, 4), kept = body(8, 8, true);
  map.stepMap();
  EXPECT_EQ(map.viewCells(), (std::array<int, 4>{4, 4, 4, 4}));
  EXPECT_EQ(world.activity(*inView), physics::Activity::Awake);
  EXPECT_EQ(world.activity(*ring), physics::Activity::Asleep);
  EXPECT_EQ(world.activity(*off), physics::Activity::Off);
  EXPECT_EQ(world.activity(*kept), physics::Activity::Awake);

  // Two cells further, the first body is two cells out and the third is in view. Cell (5, 3)
  // borders both views, so its body stays asleep.
  map.setView(1, map.cellCentre(6, 4));
  map.stepMap();
  EXPECT_EQ(world.activity(*inView), physics::Activity::Off);
  EXPECT_EQ(world.activity(*ring), physics::Activity::Asleep);
  EXPECT_EQ(world.activity(*off), physics::Activity::Awake);
}

TEST_F(UnitTileMap, CloseMapRemovesEverythingButSurvivorsAndTwiceIsHarmless) {
  auto a = place(100, 100, "a");
  auto line = newLine(map.layerGroup(4), 0, 0, 10, 10);
  auto emitter = newGroup(nullptr);
  map.placeOnMap(emitter, level1, 50, 50, 0, 0, PlaceOptions{.name = "E1", .survivesClose = true});
  int done = 0;
  map.glideTo(a, 900, 900, 300, easing::linear, [&] { ++done; });
  // Holding the group keeps the object alive, so its removal can be checked after the map has let
  // go of it.
  auto group = map.mapGroup();
  map.closeMap();
  EXPECT_FALSE(map.isOpen());
  EXPECT_TRUE(group->removed());
  EXPECT_FALSE(a->position());
  EXPECT_FALSE(line->position());
  EXPECT_TRUE(emitter->position());
  EXPECT_TRUE(emitter->lifetime()->alive());
  EXPECT_TRUE(map.listMapSprites().empty());
  // A second close and a step without a map must do nothing, least of all run the completion of
  // the glide that closing dropped.
  map.closeMap();
  map.stepMap();
  EXPECT_EQ(done, 0);

  map.openMap("g_map.tmx");
  EXPECT_EQ(map.mapWidth(), 65536);
  // This time the emitter is placed without survivesClose, so the next opening takes it along with
  // the rest.
  EXPECT_TRUE(map.placeOnMap(emitter, map.spriteLayerOfLevel(1), 65100, 65100, 0, 0));
  map.stepMap();
  // 65100 / 2048 is about 31.8, which rounds up to cell 32, the last one on this wider map.
  EXPECT_EQ(map.cellAt(emitter->x, emitter->y).first, 32);
  // The old map is closed before the new one is read, so a failed opening leaves no map open and
  // does not return to the previous one.
  EXPECT_THROW(map.openMap("no-such-map.tmx"), tmx::LoadError);
  EXPECT_FALSE(map.isOpen());
  EXPECT_FALSE(emitter->position()) << "opening a map removes what was placed before";
}
