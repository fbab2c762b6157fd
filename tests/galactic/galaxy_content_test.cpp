// Reading the galaxy's tables and looking rows up: faults of form are named
// by table, row and field; lookups by row number, first match and every
// match; and the order of each sector's rows, which saved sectors rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "galactic/content/content_rules.h"
#include "galaxy_fixture.h"

using namespace galactic;

namespace {

// The shipped tables with one file's text replaced (nullopt: missing).
ContentLoad loadWith(const std::string& table, std::optional<std::string> text) {
  // Only the named table gets the given text, and a nullopt is passed on as it is, so the loader
  // sees that one file as missing. The other tables come from the build folder, so the problem a
  // case reports comes from the table it replaced.
  return parseGalaxyContent([&](const std::string& t) { return t == table ? text : galaxytest::readShipped(t); });
}

// Fields without a parameter here keep the defaults of MapObjectRow, which is enough for lookups
// that go by sector, id and kind.
MapObjectRow object(int sector, int id, const char* name, ObjectKind kind = ObjectKind::planet) {
  MapObjectRow r;
  r.sector = sector;
  r.id = id;
  r.name = name;
  r.kind = kind;
  return r;
}

}  // namespace

TEST(UnitGalaxyLoader, FaultsOfFormAreNamedByTableRowAndField) {
  struct Case {
    const char* fault;
    const char* table;
    std::optional<std::string> text;
    // Both count from 1, and 0 means that no single row or field is at fault. The short row [1,
    // "Grain"] has two of its three fields, so the fault is put at field 3, the first one that is
    // absent.
    int row, field;
  } cases[] = {
      {"a missing file", "beams", std::nullopt, 0, 0},
      {"text that is no table", "missions", std::string("[1, 2"), 0, 0},
      {"a row one field short", "commodities", std::string(R"({"rows": [[1, "Grain"]]})"), 1, 3},
      {"a text where a number belongs", "commodities", std::string(R"({"rows": [[1, "Grain", 8], [2, "Ice", "cheap"]]})"), 2, 3},
      {"a fraction where a whole number belongs", "shipNames", std::string(R"({"rows": [["Farwind"], [2.5]]})"), 2, 1},
      {"a row that is no list", "pirateNames", std::string(R"({"rows": ["Vessik Durn"]})"), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ContentLoad load = loadWith(c.table, c.text);
    EXPECT_FALSE(load.ok()) << "a table that fails to load gives no content";
    // One fault must give exactly one problem. This is an ASSERT because problems[0] is read on
    // the next line.
    ASSERT_EQ(load.problems.size(), 1u);
    const Violation& v = load.problems[0];
    EXPECT_EQ(v.table, c.table);
    EXPECT_EQ(v.row, c.row);
    EXPECT_EQ(v.field, c.field);
    EXPECT_NE(v.text().find(c.table), std::string::npos) << v.text();
  }
}

TEST(UnitGalaxyLookups, RowNumbersFirstMatchesAndEveryMatchInOrder) {
  GalaxyTables t;
  // Id 50 stands twice in sector 3 and once in sector 4. A lookup that ignored the sector, or that
  // kept the last match, would return the wrong name.
  t.sectors = {object(3, 50, "Alpha"), object(4, 50, "Other sector"), object(3, 50, "Shadowed"),
               object(3, 51, "Beta"), object(3, 0, "player", ObjectKind::player)};
  // With two rows the valid class numbers are 1 and 2, so 0 and 3 test both sides of the range.
  t.enemyShips = {{"one", 1, 1, 1, 1, 1, 1}, {"two", 2, 2, 2, 2, 2, 2}};
  TradeMatrixRow a, b, c;
  a.id = 60;
  b.id = 61;
  // The third row repeats the id of the first, so looking up 60 must give row 1 and not row 3.
  c.id = 60;
  c.prices[0] = -5;
  t.tradeMatrix = {a, b, c};
  MissionRow m1, m2;
  // The ids bear no relation to the row numbers: id 7 is in row 2, so missionById(7) and
  // mission(2) must arrive at the same row by different ways.
  m1.id = 1000;
  m2.id = 7;
  t.missions = {m1, m2};
  MissionSpawnRow s1, s2, s3;
  s1.mission = 1000, s1.step = 2, s1.label = "second";
  // The step 1 row stands between the two step 2 rows, so the filter by step has to pass over it
  // and still keep the other two in table order.
  s2.mission = 1000, s2.step = 1, s2.label = "first";
  s3.mission = 1000, s3.step = 2, s3.label = "third";
  t.missionSpawns = {s1, s2, s3};
  t.pirateNames = {"Vessik Durn", "Orla Maskarren", "Tobin Rask"};
  GalaxyContent g(std::move(t));

  EXPECT_EQ(g.enemyClass(2)->name, "two");
  EXPECT_EQ(g.enemyClass(0), nullptr);
  EXPECT_EQ(g.enemyClass(3), nullptr);
  EXPECT_EQ(g.mapObject(3, 50)->name, "Alpha") << "the first match counts";
  // Sector 4 exists and id 51 exists, but in sector 3, so both parts of the key have to match in
  // one row.
  EXPECT_EQ(g.mapObject(4, 51), nullptr);
  EXPECT_EQ(g.tradeRowNumber(60), 1);
  EXPECT_EQ(g.tradeRowNumber(62), 0);
  EXPECT_EQ(g.tradeRowFor(62), nullptr);
  EXPECT_EQ(g.missionById(7), g.mission(2));

  std::vector<std::string> names;
  // A repeated id is not dropped and the player row is listed too: the result is sector 3's rows
  // in table order, without the one of sector 4.
  for (auto* r : g.sectorObjects(3)) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Shadowed", "Beta", "player"}));
  names.clear();
  for (auto* r : g.missionSpawns(1000, 2)) names.push_back(r->label);
  EXPECT_EQ(names, (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(g.missionSpawns(1000).size(), 3u);

  eng::Random rng;
  // The fixed seed gives the same draws on each run, so the check below cannot pass one time and
  // fail the next.
  rng.seed(3);
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(g.randomPirateName(rng));
  EXPECT_EQ(drawn.size(), 3u) << "every name can be drawn";
  // The tables above leave shipNames empty, so this draw has nothing to choose from.
  EXPECT_EQ(g.randomShipName(rng), "") << "an empty list gives an empty name";
}

// Restored enemies and platforms point at their home planet by its place in
// the sector's rows (the "player" row aside), so the order and ids of each
// sector's rows are part of the saved sector's format. A change here is a
// change of that format: make it on purpose and update the pins with it.
TEST(UnitGalaxyRowOrder, EachSectorKeepsTheRowOrderSavedSectorsPointInto) {
  // One digest for each sector from 1 to 40. The galaxy dump prints the same digest in hex in each
  // sector's heading, so after an intended change the new values can be read there.
  const std::map<int, uint64_t> pinned = {
      {1, 0xf4135d06bf9b08bull},
      {2, 0x6ad2e161e87311f6ull},
      {3, 0xa1186cba100d708ull},
      {4, 0x8801d609e7469189ull},
      {5, 0x7557e77501d90405ull},
      {6, 0x96e82e85507df20full},
      {7, 0x685b6683d1d73f09ull},
      {8, 0x4ddff460b622731ull},
      {9, 0x4c4047db28c4d60aull},
      {10, 0xe2c9fb4c35ad9d4dull},
      {11, 0x48fccf60bb28d040ull},
      {12, 0xa61d3b2c187f0c6bull},
      {13, 0x887c35b6a45f6bf8ull},
      {14, 0x3c46214a147324aeull},
      {15, 0x463913551f856059ull},
      {16, 0x27be14be9eb694e0ull},
      {17, 0x6a48deff2dace4a8ull},
      {18, 0x2b3ead0ecceb49eeull},
      {19, 0x6dedf1ad2b25ec67ull},
      {20, 0x56ab849e6565e3bbull},
      {21, 0x6aacf3141a67b3bull},
      {22, 0x11ba79ee8fde2556ull},
      {23, 0x1653cbf2e702c283ull},
      {24, 0x7c80102898902e09ull},
      {25, 0x4e87669636afda44ull},
      {26, 0xc8ecdf2efbd874e7ull},
      {27, 0xb71d2b480dfbb872ull},
      {28, 0x2f21e770e795493dull},
      {29, 0x3c42a6e1cebc5041ull},
      {30, 0x2a335bcda7e42536ull},
      {31, 0x507e8c5cc66c6e6full},
      {32, 0x9dd3228afbddafcaull},
      {33, 0xe347501afc44fa4eull},
      {34, 0x2b36e7cb1504b7d1ull},
      {35, 0xe206efa3e8869f2aull},
      {36, 0xa43053f3e3c27aaaull},
      {37, 0xe95d930db06d68bbull},
      {38, 0xab23880c3e433a56ull},
      {39, 0x8f4bf22e5e5b312aull},
      {40, 0x5a2e62c44ef21cb9ull},
  };
  const GalaxyContent& c = galaxytest::shipped();
  // EXPECT and not ASSERT, so one run reports each sector whose rows changed.
  for (auto [sector, digest] : pinned)
    EXPECT_EQ(sectorRowDigest(c, sector), digest) << "the rows of sector " << sector << " changed order or ids";

  // The shipped content is shared by the tests of this binary, so the changes are made to copies
  // of its tables.
  GalaxyTables moved = c.tables();
  std::vector<size_t> rows5;
  // The player row is left out because the digest passes over it: swapping it with a neighbour
  // would leave the order of the other rows as it was.
  for (size_t i = 0; i < moved.sectors.size(); ++i)
    if (moved.sectors[i].sector == 5 && !moved.sectors[i].isPlayer()) rows5.push_back(i);
  // Both rows are read by index on the next line, so the test must stop here if sector 5 has fewer
  // than two.
  ASSERT_GE(rows5.size(), 2u);
  size_t first = rows5[0], second = rows5[1];
  std::swap(moved.sectors[first], moved.sectors[second]);
  // The swap keeps the same set of ids, so only a digest that depends on order can differ. The
  // pins are const, hence at() and not the index operator.
  EXPECT_NE(sectorRowDigest(GalaxyContent(moved), 5), pinned.at(5)) << "a swap of two rows is seen";
  GalaxyTables withStart = c.tables();
  withStart.sectors.push_back(object(5, 0, "player", ObjectKind::player));
  EXPECT_EQ(sectorRowDigest(GalaxyContent(withStart), 5), pinned.at(5)) << "the start row takes no slot";
}
