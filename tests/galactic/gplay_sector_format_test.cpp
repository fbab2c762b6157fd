// The saved sector's file format, pinned from its description rather than
// from the code's own key table: a file written by hand ("sector-format.json"
// in tests/data/galactic) restores every field of every object, and a written
// sector has exactly the described keys and group layout. A layout that only
// stays consistent with itself cannot pass.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/storage.h"
#include "frame/file.h"
#include "galactic/world/lifecycle.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;

namespace {

namespace fs = std::filesystem;
using frame::Table;

// The record as described: its keys, the 14 values of an enemy, platform or
// turret group and the 9 of an asteroid group, in order.
const std::set<std::string> KEYS = {"totalenemy", "energy", "shields", "shiphull", "playerx",
                                    "playery",    "damage", "enemy",   "asteroids"};
enum class Value { kind, number, whole, aggression, name };
const Value ENEMY_LAYOUT[14] = {Value::kind,   Value::number, Value::number, Value::whole,      Value::number,
                                Value::whole,  Value::number, Value::number, Value::number,     Value::aggression,
                                Value::number, Value::number, Value::whole,  Value::whole};
const Value ASTEROID_LAYOUT[9] = {Value::kind,   Value::number, Value::number, Value::whole, Value::number,
                                  Value::number, Value::number, Value::number, Value::name};

bool fits(const Table& v, Value what) {
  switch (what) {
    case Value::kind: return v.is_string();
    case Value::number: return v.is_number();
    case Value::whole: return v.is_number_integer();
    case Value::aggression: return v.is_string() || v == 0;
    case Value::name: return v.is_string();
  }
  return false;
}

Table fixture() {
  std::ifstream in(fs::path(QUORVANE_SOURCE_DIR) / "tests/data/galactic/sector-format.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return Table::parse(ss.str());
}

}  // namespace

class ScenarioGalacticSectorFormat : public GplayFixture {
protected:
  void SetUp() override {
    GplayFixture::SetUp();
    record = fixture();
    std::string text = record.dump();
    ASSERT_TRUE(eng::writeFileAtomic(eng::documentPath("1.json"),
                                     frame::encipherText(text, frame::savedTablePassPhrase())));
    enter();
    ASSERT_TRUE(galactic::hasSession());
  }
  // Value n (from 1) of group g (from 0) of the hand-written record's list.
  const Table& fixed(const char* list, int group, int n) {
    size_t size = std::string(list) == "enemy" ? 14 : 9;
    return record[list][size_t(group) * size + size_t(n - 1)];
  }
  double num(const char* list, int group, int n) { return fixed(list, group, n).get<double>(); }
  Table record;
};

TEST_F(ScenarioGalacticSectorFormat, AHandWrittenRecordRestoresEveryFieldOfEveryObject) {
  auto& s = gs().sector;
  auto& ship = gs().ship;
  EXPECT_EQ(ship.player->x, 30000);
  EXPECT_EQ(ship.player->y, 31000.5);
  EXPECT_EQ(ship.damage, (std::vector<double>{0, 1, 0, 1, 0, 0, 1, 0, 0, 2}));
  ASSERT_EQ(s.enemy.size(), 4u);
  EXPECT_EQ(s.totalenemy, 2) << "the two enemy ships count, platforms and turrets do not";
  const char* kinds[] = {"enemy", "enemy", "platform", "turret"};
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g + 1);
    auto& o = *s.enemy[size_t(g)];
    EXPECT_EQ(galactic::wordOf(o.type), kinds[g]);
    EXPECT_EQ(o.index, g + 1);
    EXPECT_EQ(o.sprite->x, num("enemy", g, 2));
    EXPECT_EQ(o.sprite->y, num("enemy", g, 3));
    EXPECT_EQ(o.sprite->frame(), num("enemy", g, 4));
    EXPECT_EQ(o.strength, num("enemy", g, 7));
    EXPECT_EQ(o.originalstrength, num("enemy", g, 7));
    EXPECT_EQ(o.shields, num("enemy", g, 8));
    EXPECT_EQ(o.firepower, num("enemy", g, 9));
    EXPECT_EQ(o.friendly, num("enemy", g, 13));
    EXPECT_EQ(o.planetID, num("enemy", g, 14));
    if (g < 2) {
      EXPECT_FLOAT_EQ(o.sprite->rotation, float(num("enemy", g, 5)));
      EXPECT_EQ(o.inMission, int(num("enemy", g, 6)));
      EXPECT_EQ(galactic::wordOf(o.agression), fixed("enemy", g, 10).get<std::string>());
      EXPECT_EQ(o.xp, num("enemy", g, 11));
      EXPECT_EQ(o.reward, num("enemy", g, 12));
    } else {
      // The factory's own values for these kinds (the group stores the same).
      EXPECT_EQ(o.inMission, 0);
      EXPECT_EQ(o.xp, 10);
      EXPECT_EQ(o.reward, 100);
    }
  }
  ASSERT_EQ(s.asteroids.size(), 2u);
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE("asteroid " + std::to_string(g + 1));
    auto& a = *s.asteroids[size_t(g)];
    EXPECT_EQ(galactic::wordOf(a.type), "asteroid");
    EXPECT_EQ(a.sprite->x, num("asteroids", g, 2));
    EXPECT_EQ(a.sprite->y, num("asteroids", g, 3));
    EXPECT_EQ(a.sprite->frame(), num("asteroids", g, 4));
    EXPECT_EQ(a.metalPercent, num("asteroids", g, 6)) << "an ore asteroid keeps its ore";
    EXPECT_EQ(a.strength, num("asteroids", g, 7));
    EXPECT_EQ(a.realname, fixed("asteroids", g, 9).get<std::string>());
  }
}

TEST_F(ScenarioGalacticSectorFormat, AWrittenSectorHasTheDescribedKeysAndGroupLayout) {
  ASSERT_TRUE(galactic::saveGameData());
  auto written = frame::loadTable2("1.json");
  ASSERT_TRUE(written && written->is_object());
  std::set<std::string> keys;
  for (auto& [k, v] : written->items()) keys.insert(k);
  EXPECT_EQ(keys, KEYS);
  for (const char* k : {"totalenemy", "energy", "shields", "shiphull", "playerx", "playery"})
    EXPECT_TRUE((*written)[k].is_number()) << k;
  EXPECT_EQ((*written)["playerx"], 30000);
  EXPECT_EQ((*written)["playery"], 31000.5);
  EXPECT_EQ((*written)["totalenemy"], 2);
  EXPECT_EQ((*written)["damage"], record["damage"]);

  const Table& e = (*written)["enemy"];
  ASSERT_TRUE(e.is_array());
  ASSERT_EQ(e.size(), 4u * 14);
  for (size_t i = 0; i < e.size(); ++i) {
    size_t n = i % 14 + 1, g = i / 14;
    EXPECT_TRUE(fits(e[i], ENEMY_LAYOUT[n - 1])) << "group " << g + 1 << " value " << n << ": " << e[i];
    // A ship left alone is written back as the hand-written file holds it;
    // a platform's or turret's heading is the factory's own.
    if (n == 5 && g >= 2) continue;
    EXPECT_EQ(e[i], record["enemy"][i]) << "group " << g + 1 << " value " << n;
  }
  // Each value in its described place holds the object's own field.
  for (size_t g = 0; g < 4; ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    auto& o = *gs().sector.enemy[g];
    auto at = [&](size_t n) -> const Table& { return e[g * 14 + n - 1]; };
    EXPECT_EQ(at(1), galactic::wordOf(o.type));
    EXPECT_EQ(at(2), o.sprite->x);
    EXPECT_EQ(at(3), o.sprite->y);
    EXPECT_EQ(at(4), o.sprite->frame());
    EXPECT_FLOAT_EQ(at(5).get<float>(), o.sprite->rotation);
    EXPECT_EQ(at(6), o.inMission.value_or(0));
    EXPECT_EQ(at(7), o.strength);
    EXPECT_EQ(at(8), o.shields);
    EXPECT_EQ(at(9), o.firepower);
    if (o.type == galactic::Kind::enemy) EXPECT_EQ(at(10), galactic::wordOf(o.agression));
    else EXPECT_EQ(at(10), 0);
    EXPECT_EQ(at(11), o.xp);
    EXPECT_EQ(at(12), o.reward);
    EXPECT_EQ(at(13), o.friendly);
    EXPECT_EQ(at(14), o.planetID);
  }
  const Table& a = (*written)["asteroids"];
  ASSERT_TRUE(a.is_array());
  ASSERT_EQ(a.size(), 2u * 9);
  for (size_t i = 0; i < a.size(); ++i) {
    size_t n = i % 9 + 1, g = i / 9;
    EXPECT_TRUE(fits(a[i], ASTEROID_LAYOUT[n - 1])) << "asteroid " << g + 1 << " value " << n << ": " << a[i];
    // An asteroid comes back with a random heading and size of its own.
    if (n == 5 || n == 8) continue;
    EXPECT_EQ(a[i], record["asteroids"][i]) << "asteroid " << g + 1 << " value " << n;
  }
  for (size_t g = 0; g < 2; ++g) {
    SCOPED_TRACE("asteroid " + std::to_string(g + 1));
    auto& o = *gs().sector.asteroids[g];
    auto at = [&](size_t n) -> const Table& { return a[g * 9 + n - 1]; };
    EXPECT_EQ(at(1), "asteroid");
    EXPECT_EQ(at(2), o.sprite->x);
    EXPECT_EQ(at(3), o.sprite->y);
    EXPECT_EQ(at(4), o.sprite->frame());
    EXPECT_FLOAT_EQ(at(5).get<float>(), o.sprite->rotation);
    EXPECT_EQ(at(6), o.metalPercent);
    EXPECT_EQ(at(7), o.strength);
    EXPECT_EQ(at(8), o.mapSize);
    EXPECT_EQ(at(9), o.realname);
  }
}
