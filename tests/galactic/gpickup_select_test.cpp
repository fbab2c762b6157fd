// Selection by touch: markers by attitude, captions from the content table,
// their release, gates, mission arrivals, ambush triggers, nav points,
// crystals and mission items.
#include "engine/format.h"
#include "gpickup_fixture.h"

using galactic::Selection;
using galactic::SelectionKind;
using gplaytest::PickupFixture;

// Planets use 61 to 63 by attitude, with 4 treated like 3. Bases of all sorts sit one frame
// higher, so attitude 3 gives 64. Shipyards and gates show 62 whatever the attitude.
TEST(UnitGalacticPickupMarker, FrameByKindAndAttitude) {
  struct Case {
    const char* kind;
    int attitude, frame;
  } cases[] = {
      {"planet", 1, 61},   {"planet", 2, 62}, {"planet", 3, 63}, {"planet", 4, 63},  {"base", 1, 62},
      {"base", 3, 64},     {"base", 4, 64},   {"pirate", 3, 64}, {"funbase", 2, 63}, {"shipyard", 3, 62},
      {"shipyard", 1, 62}, {"wormhole", 2, 62},
  };
  for (auto& c : cases)
    EXPECT_EQ(galactic::markerFrame(galactic::kindOf(c.kind), c.attitude), c.frame) << c.kind << " " << c.attitude;
}

class ScenarioGalacticPickupSelect : public PickupFixture {
protected:
  // A content row of the current sector of that kind, or none.
  const galactic::MapObjectRow* row(galactic::ObjectKind kind) {
    // Returns the first match in table order, or null when the sector has none, so callers must
    // check before using it.
    for (auto* r : gs().content->sectorObjects(galactic::currentSector()))
      if (r->kind == kind) return r;
    return nullptr;
  }
  // The record's index is the content id under which the caption is looked up. The default 777 has
  // no row in the sector, which leaves the caption empty.
  Obj& place(const std::string& type, int attitude, int id = 777) {
    return addObject(type, [&](galactic::SpawnRecord& r) {
      r.friendly = attitude;
      r.index = id;
    });
  }
};

// The objects of earlier rounds remain on the map, so a count of one shows that a new touch takes
// the old marker away. A pirate base is selected as an ordinary base; only its frame and its
// warning differ.
TEST_F(ScenarioGalacticPickupSelect, ATouchPlacesOneMarkerByAttitudeAndSelects) {
  auto& s = gs();
  struct Case {
    const char* type;
    int attitude;
    int frame;
    float size;
    SelectionKind select;
  } cases[] = {
      {"shipyard", 3, 62, 512, SelectionKind::shipyard}, {"base", 4, 64, 512, SelectionKind::base},
      {"planet", 4, 63, 640, SelectionKind::planet},     {"funbase", 1, 62, 512, SelectionKind::funbase},
      {"pirate", 3, 64, 512, SelectionKind::base},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto& o = place(c.type, c.attitude);
    // Selection belongs to the outer ring, fixture 2, and not to the hull that touch() uses by
    // default.
    touch(o, 2);
    auto m = markers();
    ASSERT_EQ(m.size(), 1u) << "the earlier marker goes";
    auto* sp = dynamic_cast<eng::Sprite*>(m[0].get());
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->frame(), c.frame);
    EXPECT_NEAR(m[0]->position()->x, o.pos()->x, 0.01);
    EXPECT_NEAR(m[0]->position()->y, o.pos()->y, 0.01);
    EXPECT_EQ(s.windows.objectSelect, (Selection{c.select, 777}));
    EXPECT_EQ(s.sector.planetName, "") << "no content row has this id";
  }
  EXPECT_EQ(status(), "Pirate Base Detected! lets get out of here!");
}

// One planet row serves four kinds of object. The row supplies the name and the touched kind the
// words around it, so the same id reads as a planet, a base or a pirate base.
TEST_F(ScenarioGalacticPickupSelect, CaptionsComeFromTheSectorsRows) {
  auto& s = gs();
  auto* p = row(galactic::ObjectKind::planet);
  ASSERT_TRUE(p);
  touch(place("planet", 1, p->id), 2);
  EXPECT_EQ(s.sector.planetName, "Planet " + p->name);
  touch(place("base", 1, p->id), 2);
  EXPECT_EQ(s.sector.planetName, p->name + " Base") << "the row is found by id, whatever the touched kind";
  touch(place("pirate", 3, p->id), 2);
  EXPECT_EQ(s.sector.planetName, p->name + " Pirate Base");
  touch(place("shipyard", 1, p->id), 2);
  EXPECT_EQ(s.sector.planetName, p->name);
  // A wreck needs no row: its caption comes from the name it was spawned with.
  auto& w = addObject("wreck", [](galactic::SpawnRecord& r) { r.name = "Calder"; });
  touch(w);
  EXPECT_EQ(s.sector.planetName, "Wreck of the Calder");
}

// Leaving a funbase keeps the marker, so one is still there when the base is touched. The base's
// touch replaces it, and leaving the base removes marker and caption.
TEST_F(ScenarioGalacticPickupSelect, LeavingABaseReleasesTheMarkerLeavingASecondYardKeepsIt) {
  auto& s = gs();
  auto& yard = place("funbase", 1);
  touch(yard, 2);
  touch(yard, 2, "ended");
  EXPECT_EQ(markers().size(), 1u);
  auto& base = place("base", 1);
  touch(base, 2);
  touch(base, 2, "ended");
  EXPECT_TRUE(markers().empty());
  EXPECT_EQ(s.sector.planetName, "");
  EXPECT_EQ(s.windows.objectSelect, (Selection{SelectionKind::base, 777})) << "the selection outlives the marker";
}

// Selecting a gate takes two conditions, sector 40 and no running mission. They are switched one
// at a time, so each refusal has a single cause.
TEST_F(ScenarioGalacticPickupSelect, GatesSelectOnlyInTheTrainingSectorOutsideAMission) {
  auto& s = gs();
  auto& gate = place("wormhole", 0, 12);
  touch(gate);
  EXPECT_EQ(status(), "Jumpgate Inactive");
  EXPECT_TRUE(markers().empty());
  // The selection may hold something else at this point, so the check is only that the inactive
  // gate did not become it.
  EXPECT_NE(s.windows.objectSelect, (Selection{SelectionKind::jumpgate, 12}));

  settings()["sector"] = 40;
  s.mission.missionID = 5;
  touch(gate);
  EXPECT_TRUE(markers().empty());
  s.mission.missionID = 0;
  touch(gate);
  ASSERT_EQ(markers().size(), 1u);
  EXPECT_EQ(dynamic_cast<eng::Sprite*>(markers()[0].get())->frame(), 62);
  EXPECT_EQ(s.windows.objectSelect, (Selection{SelectionKind::jumpgate, 12}));
  settings()["sector"] = 1;
}

class ScenarioGalacticPickupMission : public ScenarioGalacticPickupSelect {
protected:
  // A running mission of the content at step `step` of `steps`, its nav
  // point on an object with the mission planet's id.
  void runMission(int step, int steps) {
    auto& s = gs();
    const galactic::MissionRow* m = s.content->mission(1);
    ASSERT_TRUE(m);
    s.mission.missionID = m->id;
    s.mission.missionIndex = 1;
    s.mission.missionSteps = steps;
    s.mission.missionStep = step;
    s.mission.missionPlanetID = 4242;
    // Two meanings of index meet here: 4242 goes into the record as the content id, while the
    // spawned object's index is its slot in the list, and navPoint keeps the slot.
    s.play.navPoint = place("planet", 1, 4242).index;
  }
};

// Arrival looks at where the nav point leads and not at what was touched: any base or planet will
// do as long as the nav point's object has the id in missionPlanetID.
TEST_F(ScenarioGalacticPickupMission, AnyBaseOrPlanetTouchedWhileTheNavPointIsTheMissionPlanetAdvances) {
  auto& s = gs();
  runMission(1, 3);
  touch(place("funbase", 1), 2);
  EXPECT_EQ(s.mission.missionStep, 1) << "a second yard is no arrival";
  touch(place("base", 1), 2);
  EXPECT_EQ(s.mission.missionStep, 2);
  // The new nav point has id 4243 against a mission planet of 4242, so the touch no longer counts
  // and step 2 stays.
  s.play.navPoint = place("planet", 1, 4243).index;
  touch(place("planet", 1), 2);
  EXPECT_EQ(s.mission.missionStep, 2) << "the nav point is not the mission planet";
  // Zero means that no nav point is set. Even touching the mission planet itself then advances
  // nothing.
  s.play.navPoint = 0;
  touch(place("planet", 1, 4242), 2);
  EXPECT_EQ(s.mission.missionStep, 2) << "no nav point";
}

// At step 2 of 2 there is nothing to advance to, so the job closes at once. The pay is checked
// only after a wait.
TEST_F(ScenarioGalacticPickupMission, ArrivalAtTheLastStepCompletesTheJob) {
  auto& s = gs();
  runMission(2, 2);
  double credits = setting("credits");
  touch(place("base", 1), 2);
  EXPECT_EQ(s.mission.missionID, 0);
  h->advance(1000);
  EXPECT_GT(setting("credits"), credits);
}

// Without an enemyType the ships take the class of the current sector at 0.4 of its hull, so a
// hull of 100 would give 40. The second touch adds none, and the trigger then goes.
TEST_F(ScenarioGalacticPickupSelect, AnAmbushTriggerCallsWeakenedShipsOnceAndEndsTheEscort) {
  auto& s = gs();
  auto& t = addObject("collider", [](galactic::SpawnRecord& r) {
    r.enemy = 3;
    r.sensorRadius = 200;
  });
  // Any value but 0 stands for a running escort, which the ambush has to end.
  s.play.playercontact = 9;
  size_t before = s.sector.enemy.size();
  touch(t);
  EXPECT_EQ(s.play.playercontact, 0);
  touch(t);
  h->advance(100);
  ASSERT_EQ(s.sector.enemy.size(), before + 3);
  auto* cls = s.content->enemyClass(galactic::currentSector());
  EXPECT_DOUBLE_EQ(s.sector.enemy.back()->strength, cls->hull * 0.4);
  EXPECT_FALSE(t.alive());
}

// A nav point with no ships only reports and remains the target. One with ships calls them once,
// at the full hull of the class named in enemyType, then clears the target and goes.
TEST_F(ScenarioGalacticPickupSelect, ANavPointCallsItsShipsOnceAndClearsTheTarget) {
  auto& s = gs();
  auto& quiet = addObject("beacon", [](galactic::SpawnRecord& r) {
    r.missionStep = 1;
    r.sensorRadius = 100;
  });
  s.play.navPoint = quiet.index;
  touch(quiet);
  EXPECT_EQ(status(), "Contact with Nav Point 1");
  EXPECT_EQ(s.play.navPoint, quiet.index) << "a beacon without ships only reports";

  auto& b = addObject("beacon", [](galactic::SpawnRecord& r) {
    r.missionStep = 2;
    r.enemy = 2;
    r.enemyType = 1;
    r.sensorRadius = 100;
  });
  s.play.navPoint = b.index;
  size_t before = s.sector.enemy.size();
  touch(b);
  touch(b);
  EXPECT_EQ(status(), "Contact with Nav Point 2");
  EXPECT_EQ(s.play.navPoint, 0);
  h->advance(100);
  EXPECT_EQ(s.sector.enemy.size(), before + 2);
  EXPECT_DOUBLE_EQ(s.sector.enemy.back()->strength, s.content->enemyClass(1)->hull);
  EXPECT_FALSE(b.alive());
}

// The second touch comes before the crystal has left the map. It must add neither another 25 nor
// another found item.
TEST_F(ScenarioGalacticPickupSelect, ACrystalPaysItsCountOnce) {
  double crystals = setting("crystals"), found = setting("itemsFound");
  auto& c = addObject("crystal", [](galactic::SpawnRecord& r) { r.crystals = 25; });
  touch(c);
  touch(c);
  EXPECT_EQ(setting("crystals"), crystals + 25);
  EXPECT_EQ(setting("itemsFound"), found + 1);
  EXPECT_EQ(gui::caption("lblCrystal"), eng::formatNumber(crystals + 25));
  EXPECT_EQ(status(), "We found 25 quantium crystals!");
  h->advance(100);
  EXPECT_FALSE(c.alive());
}

// Outside a mission every touch counts as a find and the item is not used up, so two touches give
// + 2. In a mission each item is taken and lowers the number still wanted.
TEST_F(ScenarioGalacticPickupMission, MissionItemsCountDownTheStepOnlyDuringAMission) {
  auto& s = gs();
  double found = setting("itemsFound");
  auto& item = addObject("missionCargo");
  touch(item);
  touch(item);
  EXPECT_EQ(setting("itemsFound"), found + 2);
  h->advance(100);
  EXPECT_TRUE(item.alive()) << "outside a mission the item stays";

  runMission(1, 2);
  // Two items are wanted: the first leaves 1 and keeps step 1, the second brings the number to 0
  // and moves on to step 2.
  s.mission.missionStepItems = 2;
  auto& a = addObject("missionCargo");
  auto& b = addObject("missionCargo", {}, 200);
  touch(a);
  EXPECT_EQ(status(), "We got one!");
  EXPECT_EQ(s.mission.missionStepItems, 1);
  EXPECT_EQ(s.mission.missionStep, 1);
  touch(b);
  EXPECT_EQ(s.mission.missionStep, 2) << "the last item ends the step";
  h->advance(100);
  EXPECT_FALSE(a.alive());
}

// No touch() here: the base stands 450 from the ship, near enough for its ring to reach it, and
// the physics contact makes the selection. It is repeated for wide and narrow screens.
TEST_F(ScenarioGalacticPickupSelect, FlyingIntoABaseRingSelectsItAtFourShapes) {
  struct Shape {
    int w, h;
  };
  for (Shape sh : {Shape{960, 540}, Shape{1138, 640}, Shape{1024, 768}, Shape{1920, 1080}}) {
    playAt(sh.w, sh.h);
    std::string tag = std::to_string(sh.w) + "x" + std::to_string(sh.h);
    auto& base = addObject("base", [](galactic::SpawnRecord& r) { r.friendly = 1; }, -4000 + 450);
    h->advance(200);
    ASSERT_EQ(markers().size(), 1u) << tag;
    EXPECT_EQ(gs().windows.objectSelect, (Selection{SelectionKind::base, 777})) << tag;
    EXPECT_NEAR(markers()[0]->position()->x, base.pos()->x, 0.01) << tag;
    h->screenshot("galactic-selection-" + tag + ".png");
  }
}
