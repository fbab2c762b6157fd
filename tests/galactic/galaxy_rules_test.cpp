// The galaxy's rules: the shipped tables keep all of them, and a small fault
// against each rule is found and named by table, row and field.
#include <gtest/gtest.h>

#include <functional>

#include "galactic/content/content_rules.h"
#include "galaxy_fixture.h"
#include "harness/harness.h"

using namespace galactic;
using galaxytest::sectorsRow;

namespace {

// Used only as the message of a failed check, so that it shows each violation on a line of its
// own.
std::string listed(const std::vector<Violation>& v) {
  std::string s;
  for (auto& x : v) s += "  " + x.text() + "\n";
  return s;
}

// The place where a violation is expected, counted from 1 as in the violations themselves. Row 0
// stands for a fault that no single row can be blamed for.
struct Where {
  std::string table;
  int row, field;
};

// One broken rule. The function spoils the tables it is given and returns where the fault must be
// reported, working out row numbers from the tables where they are not fixed.
struct BadRow {
  const char* rule;
  std::function<Where(GalaxyTables&)> spoil;
};

using K = ObjectKind;

// The id of a gate is its destination sector. The result is a row number from 1, or 0 when there
// is no such gate, and 0 must not be passed on to row().
int gateRow(const GalaxyTables& t, int sector, int dest) {
  return sectorsRow(t, [&](const MapObjectRow& r) { return r.sector == sector && r.isGate() && r.id == dest; });
}
int kindRow(const GalaxyTables& t, int sector, K kind) {
  return sectorsRow(t, [&](const MapObjectRow& r) { return r.sector == sector && r.kind == kind; });
}
// Turns a row number into an index, so n must be at least 1: for 0 the cast would give a huge
// index.
MapObjectRow& row(GalaxyTables& t, int n) { return t.sectors[size_t(n - 1)]; }

// Vector indexes count from 0 but the expected rows and fields from 1, so a change to
// sectorNames[4] is reported at row 5. One change may break further rules as well; the test only
// asks that the place given here is among those reported.
const BadRow BAD_ROWS[] = {
    {"sectorNames holds 41 rows", [](GalaxyTables& t) { t.sectorNames.pop_back(); return Where{"sectorNames", 41, 1}; }},
    {"a sector id is its row", [](GalaxyTables& t) { t.sectorNames[4].id = 7; return Where{"sectorNames", 5, 1}; }},
    {"counted enemy classes exist",
     [](GalaxyTables& t) {
       // The first class is set to the last one that exists, so the second count asks for the
       // class after it. With 40 classes that is class 41. The second count is field 9, as the
       // first one is field 8.
       t.sectorNames[2].firstEnemyClass = int(t.enemyShips.size());
       t.sectorNames[2].enemyCounts[1] = 1;
       return Where{"sectorNames", 3, 9};
     }},
    {"the training sector counts no enemies",
     [](GalaxyTables& t) { t.sectorNames[39].enemyCounts[0] = 2; return Where{"sectorNames", 40, 8}; }},
    {"labels stay on the map picture", [](GalaxyTables& t) { t.sectorNames[6].mapX = 2000; return Where{"sectorNames", 7, 4}; }},
    {"labels do not overlap",
     [](GalaxyTables& t) {
       // With the same height and only 4 between them the two labels must overlap. The fault is
       // expected at the later row of the pair.
       t.sectorNames[1].mapX = t.sectorNames[0].mapX + 4;
       t.sectorNames[1].mapY = t.sectorNames[0].mapY;
       return Where{"sectorNames", 2, 4};
     }},
    {"a gate does not lead to its own sector",
     [](GalaxyTables& t) { int n = gateRow(t, 2, 3); row(t, n).id = 2; return Where{"sectors", n, 2}; }},
    {"a gate has its pair",
     [](GalaxyTables& t) { int n = gateRow(t, 2, 3); row(t, n).id = 5; return Where{"sectors", n, 2}; }},
    {"one gate per destination",
     [](GalaxyTables& t) { int n = gateRow(t, 1, 4); row(t, n).id = 2; return Where{"sectors", n, 2}; }},
    {"the training sector has gate 1",
     [](GalaxyTables& t) {
       // The gate that should lead to sector 1 now leads to 2. As the wanted gate is then absent,
       // the fault is expected at the first row of sector 40.
       row(t, gateRow(t, 40, 1)).id = 2;
       return Where{"sectors", sectorsRow(t, [](auto& r) { return r.sector == 40; }), 2};
     }},
    {"a gate leads into training", [](GalaxyTables& t) { row(t, gateRow(t, 1, 40)).id = 39; return Where{"sectors", 0, 2}; }},
    {"every sector can be reached",
     [](GalaxyTables& t) {
       // Both the gates inside sector 37 and those leading to it go, so the sector is cut off
       // without leaving half of a pair behind.
       std::erase_if(t.sectors, [](auto& r) { return r.isGate() && (r.sector == 37 || r.id == 37); });
       // Looked up only after the removal, because erasing rows moves the later ones up and
       // changes their numbers.
       return Where{"sectors", sectorsRow(t, [](auto& r) { return r.sector == 37; }), 2};
     }},
    {"object ids start at 41",
     [](GalaxyTables& t) { int n = kindRow(t, 3, K::planet); row(t, n).id = 30; return Where{"sectors", n, 2}; }},
    {"object ids end at 541",
     [](GalaxyTables& t) { int n = kindRow(t, 3, K::planet); row(t, n).id = 600; return Where{"sectors", n, 2}; }},
    {"object ids are unique",
     [](GalaxyTables& t) {
       int n = kindRow(t, 2, K::planet);
       // The row of sector 2 takes over the id, and that row is the one that must be named, not
       // the one it copied from.
       row(t, n).id = row(t, kindRow(t, 1, K::planet)).id;
       return Where{"sectors", n, 2};
     }},
    {"cells are 1 to 31",
     [](GalaxyTables& t) { int n = kindRow(t, 5, K::base); row(t, n).cellY = 32; return Where{"sectors", n, 4}; }},
    {"one player row a sector",
     [](GalaxyTables& t) {
       // The added copy is the last row, so the size of the table after the push is its row
       // number. push_back allows an argument that lives in the same vector.
       t.sectors.push_back(row(t, kindRow(t, 6, K::player)));
       return Where{"sectors", int(t.sectors.size()), 5};
     }},
    {"frames suit their kind",
     [](GalaxyTables& t) { int n = kindRow(t, 1, K::base); row(t, n).frame = 62; return Where{"sectors", n, 8}; }},
    {"a hostile place can surrender",
     [](GalaxyTables& t) {
       int n = sectorsRow(t, [](auto& r) { return r.kind == K::planet && r.attitude == 3; });
       // Attitude 3 marks the hostile planet picked above. With neither platforms nor defenders it
       // has nothing that could be beaten.
       row(t, n).platforms = row(t, n).defenders = 0;
       return Where{"sectors", n, 12};
     }},
    {"no dock beside a sun",
     [](GalaxyTables& t) {
       int n = kindRow(t, 4, K::planet);
       const MapObjectRow& sun = row(t, kindRow(t, 4, K::sun));
       // Half a cell beside the sun in the same line, so the two are close without standing on the
       // same spot.
       row(t, n).cellX = sun.cellX + 0.5;
       row(t, n).cellY = sun.cellY;
       return Where{"sectors", n, 3};
     }},
    {"enemyShips holds 40 classes", [](GalaxyTables& t) { t.enemyShips.resize(39); return Where{"enemyShips", 40, 1}; }},
    {"enemy figures are above 0", [](GalaxyTables& t) { t.enemyShips[4].hull = 0; return Where{"enemyShips", 5, 7}; }},
    {"enemy frames are 1 to 63", [](GalaxyTables& t) { t.enemyShips[9].frame = 64; return Where{"enemyShips", 10, 11}; }},
    {"field shapes come from the list",
     [](GalaxyTables& t) { t.asteroidFields[0].shape = "spiral"; return Where{"asteroidFields", 1, 7}; }},
    {"field contents come from the list",
     [](GalaxyTables& t) { t.asteroidFields[1].content = "gold"; return Where{"asteroidFields", 2, 13}; }},
    {"circles lie inside the map",
     [](GalaxyTables& t) {
       // This search, like those for a beacon or a collider further down, has no end check: it
       // relies on the shipped tables having such a row.
       size_t i = 0;
       while (t.asteroidFields[i].shape != "circle") ++i;
       t.asteroidFields[i].x = 4000;
       return Where{"asteroidFields", int(i + 1), 2};
     }},
    {"a sector holds at most 99 asteroids",
     [](GalaxyTables& t) { t.asteroidFields[0].perPoint = 40; return Where{"asteroidFields", 1, 11}; }},
    {"commodities holds 38 rows", [](GalaxyTables& t) { t.commodities.pop_back(); return Where{"commodities", 38, 1}; }},
    {"commodity names are unique",
     [](GalaxyTables& t) { t.commodities[1].name = t.commodities[0].name; return Where{"commodities", 2, 2}; }},
    {"the ores keep their rows", [](GalaxyTables& t) { t.commodities[15].name = "Brass"; return Where{"commodities", 16, 2}; }},
    {"a trade row belongs to a planet or base",
     [](GalaxyTables& t) {
       // The id belongs to a real object, but to a shipyard, so it is the kind of the place that
       // breaks the rule and not an unknown id.
       t.tradeMatrix[0].id = row(t, kindRow(t, 1, K::shipyard)).id;
       return Where{"tradeMatrix", 1, 1};
     }},
    {"one trade row a place", [](GalaxyTables& t) { t.tradeMatrix[2].id = t.tradeMatrix[0].id; return Where{"tradeMatrix", 3, 1}; }},
    {"prices are not 0", [](GalaxyTables& t) { t.tradeMatrix[0].prices[4] = 0; return Where{"tradeMatrix", 1, 6}; }},
    {"a place sells something",
     [](GalaxyTables& t) {
       // A price below 0 is what marks a good as on sale, so making all prices of the row positive
       // leaves the place with nothing to sell. Field 1 is the id, hence field 2 for the first
       // price.
       for (double& p : t.tradeMatrix[3].prices) p = std::abs(p);
       return Where{"tradeMatrix", 4, 2};
     }},
    {"every weapon class 1 to 11 is sold",
     [](GalaxyTables& t) {
       // Each beam of class 11 becomes class 10, so no row holds the missing class and the fault
       // is expected at row 0.
       for (auto& b : t.beams)
         if (b.weaponClass == 11) b.weaponClass = 10;
       return Where{"beams", 0, 3};
     }},
    {"a trade-in is at most the price",
     [](GalaxyTables& t) { t.missiles[2].tradeIn = t.missiles[2].price + 1; return Where{"missiles", 3, 10}; }},
    {"a rate of fire is below 7.6", [](GalaxyTables& t) { t.beams[1].rateOfFire = 7.6; return Where{"beams", 2, 8}; }},
    {"a range is above 0", [](GalaxyTables& t) { t.turrets[0].range = 0; return Where{"turrets", 1, 7}; }},
    {"missile frames lie in their sequence", [](GalaxyTables& t) { t.missiles[4].frame = 17; return Where{"missiles", 5, 11}; }},
    {"the default fleet's weapons exist", [](GalaxyTables& t) { t.missiles.resize(28); return Where{"missiles", 29, 1}; }},
    {"every step of a job can end",
     [](GalaxyTables& t) {
       size_t i = 0;
       while (!(t.missionSpawns[i].mission == 1000 && t.missionSpawns[i].step == 2)) ++i;
       // Mission 1000 still has its row for step 2, but with a count of 0 that row brings nothing
       // into the step.
       t.missionSpawns[i].count = 0;
       return Where{"missionSpawns", int(i + 1), 8};
     }},
    {"every step of a job has rows",
     [](GalaxyTables& t) {
       // Once the rows of this step are gone, missionSpawns has none left to name, so the fault is
       // expected at the mission's own row in missions.
       std::erase_if(t.missionSpawns, [](auto& r) { return r.mission == 1003 && r.step == 2; });
       return Where{"missions", 4, 4};
     }},
    {"one mission cargo a step",
     [](GalaxyTables& t) {
       // The loop variable is a copy, and the break follows the push at once. Both matter, because
       // push_back may move the rows and make the loop's position in them invalid.
       for (auto r : t.missionSpawns)
         if (r.kind == "missionCargo") {
           t.missionSpawns.push_back(r);
           break;
         }
       return Where{"missionSpawns", int(t.missionSpawns.size()), 4};
     }},
    {"beacons have a radius",
     [](GalaxyTables& t) {
       size_t i = 0;
       while (t.missionSpawns[i].kind != "beacon") ++i;
       t.missionSpawns[i].radius = 0;
       return Where{"missionSpawns", int(i + 1), 7};
     }},
    {"called enemies have a class",
     [](GalaxyTables& t) {
       size_t i = 0;
       while (t.missionSpawns[i].kind != "collider") ++i;
       // No class has this number, as the table holds 40.
       t.missionSpawns[i].enemyClass = 99;
       return Where{"missionSpawns", int(i + 1), 9};
     }},
    {"30 ship names", [](GalaxyTables& t) { t.shipNames.resize(29); return Where{"shipNames", 30, 1}; }},
    {"30 pirate names", [](GalaxyTables& t) { t.pirateNames.resize(12); return Where{"pirateNames", 13, 1}; }},
};

}  // namespace

TEST(UnitGalaxyRules, ShippedTablesLoadFromTheBuildAndKeepEveryRule) {
  // Must exist before loadGalaxyContent is called. The other tests read the same tables by their
  // full path and need no harness for it.
  harness::Harness h;  // the game's resource folder: the build's assets
  ContentLoad load = loadGalaxyContent();
  // Stops the test here, because the content is dereferenced on the next line.
  ASSERT_TRUE(load.ok()) << listed(load.problems);
  auto v = validateGalaxy(*load.content);
  EXPECT_TRUE(v.empty()) << listed(v);
}

TEST(UnitGalaxyRules, EachBrokenRuleIsNamedByTableRowAndField) {
  for (const BadRow& bad : BAD_ROWS) {
    SCOPED_TRACE(bad.rule);
    // A new copy for each case, so that one fault cannot carry over into the next.
    GalaxyTables t = galaxytest::shipped().tables();
    // Has to run before the tables are moved into the content in the next statement.
    Where want = bad.spoil(t);
    auto v = validateGalaxy(GalaxyContent(std::move(t)));
    bool found = false;
    for (auto& x : v) {
      // Violations of other rules are passed over, since spoiling one value can break several of
      // them.
      if (x.table != want.table || x.row != want.row || x.field != want.field) continue;
      found = true;
      {
        std::string text = x.text();
        EXPECT_NE(text.find(want.table), std::string::npos) << text;
        // A fault without a row is not expected to name one in its text. The space after the
        // number below keeps row 4 from being found in "row 41".
        if (want.row > 0) {
          EXPECT_NE(text.find("row " + std::to_string(want.row) + " "), std::string::npos) << text;
        }
        EXPECT_NE(text.find("field " + std::to_string(want.field)), std::string::npos) << text;
      }
    }
    EXPECT_TRUE(found) << "expected " << want.table << " row " << want.row << " field " << want.field << "; got\n"
                       << listed(v);
  }
}

// The step is a full turn divided by the count, and points are set from the start angle while the
// sum stays within the end. A count of 12 gives steps of 30: from 0 to 360 that is 13 points with
// both ends, from 0 to 90 it is 4. With 7 the sum of the rounded steps passes 360 before the last
// point, so 7 are left and not 8. An arc that runs backwards gives as many points as forwards, and
// a count of 0 gives none.
TEST(UnitGalaxyRules, CirclePointsFollowTheSummedSteps) {
  struct Case {
    double start, end;
    int count, points;
  } cases[] = {{0, 360, 12, 13}, {0, 360, 7, 7}, {0, 360, 13, 14}, {0, 90, 12, 4}, {90, 0, 12, 4}, {0, 360, 0, 0}};
  for (auto& c : cases)
    EXPECT_EQ(circlePointCount(c.start, c.end, c.count), c.points) << c.start << ".." << c.end << " by " << c.count;
  // The field asks for 200 points with 2 asteroids each. Of these, 99 points are filled, which
  // gives 99 * 2 = 198.
  AsteroidFieldRow ring{1, 32000, 32000, 0, 0, 0, "circle", 0, 0, 200, 2, 0, "asteroids"};
  EXPECT_EQ(fieldAsteroids(ring), 198) << "only the first 99 points are filled";
  ring.content = "mines";
  // The same ring filled with mines adds nothing to the number of asteroids.
  EXPECT_EQ(fieldAsteroids(ring), 0);
}

TEST(UnitGalaxyRules, EmptyTablesAreReportedNotCrashedOn) {
  auto v = validateGalaxy(GalaxyContent(GalaxyTables{}));
  // Compares only table and row. An empty table is reported at row 1, the first row it lacks,
  // while beams is expected at row 0, the place used when a weapon class is not sold at all.
  auto has = [&](const std::string& table, int row) {
    return std::any_of(v.begin(), v.end(), [&](const Violation& x) { return x.table == table && x.row == row; });
  };
  EXPECT_TRUE(has("sectorNames", 1));
  EXPECT_TRUE(has("enemyShips", 1));
  EXPECT_TRUE(has("commodities", 1));
  EXPECT_TRUE(has("beams", 0));
  EXPECT_TRUE(has("shipNames", 1));
}
