// The records layer: what a load and a save keep, how typed settings read
// values that cannot be what they claim, and the fresh copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "harness/harness.h"

namespace {

using frame::PlayerRecords;
using frame::Record;
using frame::Table;

// gtest builds a new fixture object for each test, so h exists before SetUp runs and is gone once
// the test ends. The language goes to frame::app(), which lives outside the fixture, so it is set
// again before each test.
class UnitFramePlayerRecords : public ::testing::Test {
protected:
  void SetUp() override {
    frame::loadTranslations();
    frame::app().lang = "en";
  }
  harness::Harness h;
};

TEST_F(UnitFramePlayerRecords, KeysNoScreenReadsAndOddTypesSurviveTheHubLoadAndASave) {
  Table s = frame::freshSettings();
  frame::addVersion2Keys(s);
  s["language"] = "English";
  // A nested value under a key the other code here does not know. It has to come through two
  // writes, the one hubLoad makes when it counts the visit and the explicit save of the settings
  // record.
  s["futureKey"] = {{"nested", {1, 2, 3}}, {"flag", true}};
  s["reputation"] = "lots";  // a type no screen expects
  s["credits"] = 1200;
  ASSERT_TRUE(frame::saveTable2(s, frame::files::SETTINGS));

  frame::hubLoad();
  auto rec = frame::records();
  rec.settings().setCredits(1500);
  ASSERT_TRUE(rec.save(Record::settings));

  Table back = *frame::loadTable2(frame::files::SETTINGS);
  EXPECT_EQ(back["futureKey"], s["futureKey"]);
  EXPECT_EQ(back["reputation"], "lots");
  EXPECT_EQ(back["credits"], 1500);
  // The comparison above would also hold for 1500.0, because numbers of different JSON types
  // compare by value. Only the dumped text shows the difference.
  EXPECT_EQ(back["credits"].dump(), "1500") << "whole numbers are written without a fraction";
}

TEST_F(UnitFramePlayerRecords, NumbersThatCannotBeWhatTheyClaimReadAsTheDefault) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    Table value;
    double want;
  };
  // Limits and rounding differ by key. A rank of 4.9 is cut to 4, while a currentship of 2.5 is
  // refused and reads as 1. Ship 20 is the last one accepted, so 21 and 0 both read as 1. Crystals
  // keep their fraction, 12.5, but infinity reads as 0.
  const std::vector<Case> cases = {
      {"rank", 4, 4},          {"rank", 4.9, 4},            {"rank", 1e300, 1},      {"rank", -1e300, 1},
      {"rank", "3", 1},        {"rank", nullptr, 1},        {"currentship", 20, 20}, {"currentship", 21, 1},
      {"currentship", 0, 1},   {"currentship", 2.5, 1},     {"currentship", 1e300, 1}, {"taptofire", 2, 2},
      {"taptofire", 1e10, 0},  {"crystals", 12.5, 12.5},    {"crystals", inf, 0},    {"credits", -inf, 0},
      {"prestige", true, 0},   {"prestige", Table::array(), 0},
  };
  for (const Case& c : cases) {
    Table t = Table::object();
    t[c.key] = c.value;
    frame::SettingsView v(t);
    // Every getter runs in each round although only one key is set, so the absent-key path is
    // exercised too. A case whose key has no entry here makes at() throw, which fails the test.
    const std::map<std::string, double> read = {{"rank", v.rank()},         {"currentship", v.currentShip()},
                                                {"taptofire", v.controlMode()}, {"crystals", v.crystals()},
                                                {"credits", v.credits()},   {"prestige", v.prestige()}};
    double got = read.at(c.key);
    std::string key = c.key;
    EXPECT_EQ(got, c.want) << key << " = " << c.value.dump();
    EXPECT_EQ(t[c.key], c.value) << "reading never rewrites the stored value";
  }
  // A missing record or one that is not keyed reads as the defaults too.
  for (Table t : {Table(), Table::array()}) {
    frame::SettingsView v(t);
    EXPECT_EQ(v.rank(), 1);
    EXPECT_EQ(v.currentShip(), 1);
    EXPECT_EQ(v.difficulty(), frame::Difficulty::Normal);
    EXPECT_EQ(v.perObject("unlockedSystems", 3), 0);
  }
  // The caller supplies the fallback. Converting 1e300 straight to int would be undefined
  // behaviour in C++, so the range has to be checked before the conversion.
  EXPECT_EQ(frame::checkedInt({{"mission", 1e300}}, "mission", -1), -1);
}

TEST_F(UnitFramePlayerRecords, DifficultyReadsAsOneOfFourAndTheWordIsKept) {
  using frame::Difficulty;
  struct Case {
    Table value;
    Difficulty want;
  };
  // Matching is by exact spelling, so "Hard" is Other and not Hard. The empty word is Other as
  // well, while a value that is no string at all, such as 3 or null, counts as Normal.
  const Case cases[] = {{"easy", Difficulty::Easy},    {"normal", Difficulty::Normal}, {"hard", Difficulty::Hard},
                        {"Hard", Difficulty::Other},   {"insane", Difficulty::Other},  {"", Difficulty::Other},
                        {3, Difficulty::Normal},       {nullptr, Difficulty::Normal}};
  for (const Case& c : cases) {
    Table t = {{"difficulty", c.value}};
    EXPECT_EQ(frame::SettingsView(t).difficulty(), c.want) << c.value.dump();
  }
  // Other does not say which word was stored, so the raw text has its own getter.
  Table odd = {{"difficulty", "insane"}};
  EXPECT_EQ(frame::SettingsView(odd).difficultyWord(), "insane") << "the settings screen writes back what it read";
}

TEST_F(UnitFramePlayerRecords, PerObjectListsPadAndReadByPlace) {
  Table t = {{"unlockedSystems", {0, 1}}};
  // Places count from 1: in {0, 1} place 2 holds 1, and place 3, past the end, reads as 0.
  frame::SettingsKeys k(t);
  EXPECT_EQ(k.perObject("unlockedSystems", 2), 1);
  EXPECT_EQ(k.perObject("unlockedSystems", 3), 0);
  // Writing place 4 of a two-entry list first fills place 3 with 0, giving {0, 1, 0, 1}.
  k.setPerObject("unlockedSystems", 4, 1);
  EXPECT_EQ(t["unlockedSystems"], Table({0, 1, 0, 1}));
}

TEST_F(UnitFramePlayerRecords, FreshCopiesReadTheFileEachTimeAndAWrongKindIsRefused) {
  ASSERT_TRUE(PlayerRecords::write(Record::settings, {{"crystals", 5}}));
  auto rec = frame::records();
  // write and fresh are static and work on the file, while rec holds a copy of its own that
  // changes here only through reload.
  ASSERT_TRUE(rec.reload(Record::settings));
  EXPECT_EQ(rec.settings().crystals(), 5);

  // Another screen writes the file; a fresh copy sees it, the held copy not.
  ASSERT_TRUE(PlayerRecords::write(Record::settings, {{"crystals", 7}}));
  EXPECT_EQ(frame::SettingsView(*PlayerRecords::fresh(Record::settings)).crystals(), 7);
  EXPECT_EQ(rec.settings().crystals(), 5);

  // A settings file holding a list is no settings record: the held copy stays.
  ASSERT_TRUE(frame::saveTable2(Table::array({1, 2}), frame::files::SETTINGS));
  EXPECT_FALSE(PlayerRecords::fresh(Record::settings));
  EXPECT_FALSE(rec.reload(Record::settings));
  // 5 is neither the 7 last written as a valid record nor the default 0, so it can only be the
  // copy held since the first reload.
  EXPECT_EQ(rec.settings().crystals(), 5);
  // And a fleet file holding a keyed table is no fleet.
  ASSERT_TRUE(frame::saveTable2({{"a", 1}}, frame::files::FLEET));
  EXPECT_FALSE(PlayerRecords::fresh(Record::fleet));

  // The sector number leads the file name, which gives each sector a saved game of its own.
  EXPECT_EQ(frame::files::sectorSavedGame(12), "12stplayer.json");
}

}  // namespace
