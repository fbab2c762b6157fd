// The rules of the mission screens as plain functions: the open tiles and
// the opening page, the briefing's lines, the rewards and rank changes of a
// result record, and the country numbers of the score upload.
#include <gtest/gtest.h>

#include <set>

#include "engine/format.h"
#include "frame/app_state.h"
#include "frame/country.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "harness/harness.h"
#include "sector/missions/rules.h"

namespace {

using frame::Table;

// A runtime for the resource folder and the translation table.
class UnitMissionsRules : public ::testing::Test {
protected:
  void SetUp() override {
    // When a fatal check fails in SetUp, the framework skips the test body, so no test runs
    // without its translations.
    ASSERT_TRUE(frame::loadTranslations());
    frame::app().lang = "en";
  }
  // As a member it is built before SetUp runs and destroyed after the test. Each test gets a
  // fixture object of its own, and so a harness of its own.
  harness::Harness h;
};

// Builds one row per mission and writes the flag into each, "no" as well as "yes", so the tests do
// not depend on what a default row says.
Table missionsCompleted(const std::set<int>& done) {
  Table t = Table::array();
  for (int i = 1; i <= frame::MISSION_COUNT; ++i) {
    Table row = frame::defaultMissionRow(i);
    frame::setField(row, frame::mission::COMPLETED, done.count(i) ? "yes" : "no");
    t.push_back(row);
  }
  return t;
}

// A tile opens when the mission before it is completed, and tile 1 is open from the start. A
// mission's own flag does not open its tile: with only 9 done, tile 10 is open and 9 is not. A
// page holds four tiles, so tile 4 is on page 1, tile 5 on page 2, tile 10 on page 3 and tile 76
// on page 19.
TEST_F(UnitMissionsRules, OpenTilesAndOpeningPageFollowTheFlagOfThePreviousMission) {
  std::set<int> all;
  for (int i = 1; i <= 76; ++i) all.insert(i);
  struct Case {
    const char* what;
    std::set<int> done;
    std::set<int> open;
    int highest, page;
  } cases[] = {
      {"new player", {}, {1}, 1, 1},
      {"1 to 3 done", {1, 2, 3}, {1, 2, 3, 4}, 4, 1},
      {"1 to 4 done", {1, 2, 3, 4}, {1, 2, 3, 4, 5}, 5, 2},
      {"9 done without 8", {9}, {1, 10}, 10, 3},
      {"76 alone opens nothing", {76}, {1}, 1, 1},
      {"all done", all, {}, 76, 19},
  };
  for (auto& c : cases) {
    auto open = sector::openTiles(missionsCompleted(c.done));
    // The list is indexed by tile number, so 76 tiles need 77 places and index 0 is not looked at.
    ASSERT_EQ(open.size(), 77u) << c.what;
    for (int n = 1; n <= 76; ++n) {
      if (c.open.empty()) continue;  // "all done": every tile, checked by the highest
      EXPECT_EQ(open[size_t(n)], c.open.count(n) > 0) << c.what << " tile " << n;
    }
    EXPECT_EQ(sector::highestOpenTile(open), c.highest) << c.what;
    EXPECT_EQ(sector::pageOfTile(sector::highestOpenTile(open)), c.page) << c.what;
  }
}

TEST_F(UnitMissionsRules, BriefingLinesFromMissionFieldsRankAndLanguage) {
  struct Case {
    const char* lang;
    int starbases, ships, commanders, fleet, cloaked;
    int rank;
    int line;  // 1..7
    std::string expected;
  } cases[] = {
      {"en", 3, 10, 2, 0, 5, 1, 1, "Epoch 2270. Rigel Sector has been invaded!"},
      {"en", 3, 10, 2, 0, 5, 5, 1, "Epoch 2310. Rigel Sector has been invaded!"},
      {"en", 3, 10, 2, 0, 5, 1, 2, "  Most of our fleet has been destroyed!"},
      // Cloaked and other ships are not counted.
      {"en", 3, 10, 2, 1, 5, 1, 4, "There are 13 Enemies and an unknown number of Others."},
      {"en", 3, 10, 2, 0, 5, 1, 5, "< Thankfully no Fleet Commanders have been detected! >"},
      {"en", 3, 10, 2, 1, 5, 1, 5, "< and one (GULP) Fleet Commander! >"},
      {"en", 3, 10, 2, 2, 5, 1, 5, "< and two (GULP) Fleet Commanders! >"},
      {"en", 3, 10, 2, 3, 5, 1, 5, "< Multiple Fleet Commanders have been detected!!! >"},
      {"en", 3, 10, 2, 0, 5, 1, 6, "You have 3 Starbases for refuel, repair and support"},
      {"en", 3, 10, 2, 0, 5, 2, 7, "You are our last hope Jr Lieutenant!"},
      {"en", 3, 10, 2, 0, 5, 3, 7, "You are our last hope Sr Lieutenant!"},
      {"en", 3, 10, 2, 0, 5, 13, 7, "You are our last hope Fleet Commander!"},
      {"fr", 3, 10, 2, 0, 5, 2, 7, "Vous êtes notre dernier espoir, jr Lieutenant jr!"},
      {"de", 3, 10, 2, 0, 5, 2, 7, "Sie sind unsere letzte Hoffnung, Leutnant!"},
      {"de", 3, 10, 2, 0, 5, 1, 6, "Ihnen stehen 3 Sternenbasen für Nachschub, Reparatur und Unterstützung zur Verfügung"},
  };
  for (auto& c : cases) {
    // The language is needed twice: briefingLines is not given one and so depends on the app's,
    // while the rank titles are chosen by the argument.
    frame::app().lang = c.lang;
    Table row = frame::defaultMissionRow(1);
    frame::setField(row, frame::mission::SECTOR_NAME, "Rigel");
    frame::setField(row, frame::mission::STARBASES, c.starbases);
    frame::setField(row, frame::mission::ENEMY_SHIPS, c.ships);
    frame::setField(row, frame::mission::COMMANDERS, c.commanders);
    frame::setField(row, frame::mission::FLEET_COMMANDERS, c.fleet);
    frame::setField(row, frame::mission::CLOAKED, c.cloaked);
    // The same number goes into a second field, so adding either one to the enemies would change
    // the expected 13.
    frame::setField(row, frame::mission::EXTRA_A, c.cloaked);
    auto lines = sector::briefingLines(row, c.rank, sector::briefingRankTitles(c.lang));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[size_t(c.line - 1)], c.expected) << c.lang << " line " << c.line << " rank " << c.rank;
  }
}

TEST_F(UnitMissionsRules, BriefingTitlesDifferFromStartUpOnlyAtTwoAndThreeInEnglishAndFrench) {
  for (auto& lang : frame::languageCodes()) {
    // The function that sets the titles takes no argument, so the language has to be in place
    // before the call.
    frame::app().lang = lang;
    frame::setRankTitles();
    auto startup = frame::app().ranks;
    auto briefing = sector::briefingRankTitles(lang);
    ASSERT_EQ(briefing.size(), 16u) << lang;
    for (int r = 1; r <= 16; ++r) {
      // Both directions are checked: the titles of ranks 2 and 3 must differ in English and
      // French, and the rest must be equal. A change to one of the two title lists therefore shows
      // up here.
      bool differs = (lang == "en" || lang == "fr") && (r == 2 || r == 3);
      if (!differs) EXPECT_EQ(briefing[size_t(r - 1)], startup[size_t(r - 1)]) << lang << " " << r;
      else EXPECT_NE(briefing[size_t(r - 1)], startup[size_t(r - 1)]) << lang << " " << r;
    }
  }
}

// A won result record for the reward table.
Table won(int k, int c, int f = 0, int o = 0, int s = 0, int items = 0) {
  // Starts from a fresh record and sets only the fields the reward tests vary. The flags are set
  // here too, and tests of lost missions overwrite them afterwards.
  Table r = sector::freshMissionResult(1, 4, 1);
  r["win"] = true;
  r["exploded"] = false;
  r["raidersdestroyed"] = k;
  r["commandersdestroyed"] = c;
  r["fleetcommandersdestroyed"] = f;
  r["corsairsdestroyed"] = o;
  r["starbasesdestroyed"] = s;
  r["itemsfound"] = items;
  return r;
}

Table settingsOf(const std::string& difficulty) {
  Table s = frame::freshSettings();
  s["difficulty"] = difficulty;
  return s;
}

// In these cases a raider is worth 10 prestige and a commander 15, and credits are twelve times
// the prestige. For 10 and 2 that makes 130 and 1560. Easy halves the part for kills and hard
// takes it one and a half times, while the mission's reward stays the same. That reward brings a
// fifteenth of itself as prestige, 11000 / 15 = 733 rounded.
TEST_F(UnitMissionsRules, RewardsOfResultRecords) {
  struct Case {
    const char* what;
    Table result;
    std::string difficulty;
    double reward;
    // The crystals follow from the total credits, a thousandth rounded to two places: 12560 gives
    // 12.56, and 18 gives 0.02. The cases of 994, 995 and 1005 credits lie around the rounding
    // steps. 1005 gives 1 and not 1.01, as 1.005 has no exact binary form and is stored slightly
    // below.
    double killPrestige, killCredits, rewardprestige, rewardcredits, totalPrestige, totalCredits, crystals;
  } cases[] = {
      {"mission 4 on normal", won(10, 2), "normal", 11000, 130, 1560, 733, 11000, 863, 12560, 12.56},
      {"on easy", won(10, 2), "easy", 11000, 65, 780, 733, 11000, 798, 11780, 11.78},
      {"on hard", won(10, 2), "hard", 11000, 195, 2340, 733, 11000, 928, 13340, 13.34},
      {"a half of prestige", won(0, 1), "easy", 0, 7.5, 90, 0, 0, 7.5, 90, 0.09},
      {"negative kill score", won(2, 0, 0, 0, 1), "normal", 0, 1, 12, 0, 0, 1, 12, 0.01},
      {"negative on easy", won(2, 0, 0, 0, 1), "easy", 0, 0.5, 6, 0, 0, 0.5, 6, 0.01},
      {"negative on hard", won(2, 0, 0, 0, 1), "hard", 0, 1.5, 18, 0, 0, 1.5, 18, 0.02},
      {"zero kills stay zero", won(0, 0), "normal", 0, 0, 0, 0, 0, 0, 0, 0},
      {"reward rounds half up", won(0, 0), "normal", 1502.5, 0, 0, 100, 1503, 100, 1503, 1.5},
      {"994 credits", won(0, 0), "normal", 994, 0, 0, 66, 994, 66, 994, 0.99},
      {"995 credits", won(0, 0), "normal", 995, 0, 0, 66, 995, 66, 995, 1},
      {"1005 credits", won(0, 0), "normal", 1005, 0, 0, 67, 1005, 67, 1005, 1},
      {"every kind counts", won(1, 1, 1, 1), "normal", 0, 75, 900, 0, 0, 75, 900, 0.9},
      {"a count beyond an int reads as 0",
       [] {
         Table t = won(10, 2);
         // Converting a double this large to int is undefined in C++, so the count has to be
         // checked first. Read as 0, it leaves the two commanders: 30 prestige and 360 credits.
         t["raidersdestroyed"] = 1e300;
         return t;
       }(),
       "normal", 0, 30, 360, 0, 0, 30, 360, 0.36},
  };
  for (auto& c : cases) {
    auto w = sector::computeRewards(c.result, settingsOf(c.difficulty), c.reward);
    EXPECT_DOUBLE_EQ(w.killPrestige, c.killPrestige) << c.what;
    EXPECT_DOUBLE_EQ(w.killCredits, c.killCredits) << c.what;
    EXPECT_DOUBLE_EQ(w.rewardprestige, c.rewardprestige) << c.what;
    EXPECT_DOUBLE_EQ(w.rewardcredits, c.rewardcredits) << c.what;
    EXPECT_DOUBLE_EQ(w.totalrewardprestige, c.totalPrestige) << c.what;
    EXPECT_DOUBLE_EQ(w.totalrewardcredits, c.totalCredits) << c.what;
    // Crystals are compared as formatted text, so only a difference that formatNumber writes out
    // counts.
    EXPECT_EQ(eng::formatNumber(w.rewardcrystals), eng::formatNumber(c.crystals)) << c.what;
  }
}

// A lost mission gives credits for its kills but no prestige and no crystals, and the mission's
// reward of 11000 is left out. Items found have totals of their own that do not enter the overall
// ones.
TEST_F(UnitMissionsRules, LostMissionPaysOnlyForItsKillsAndItemsNeverCount) {
  Table lost = won(2, 0, 0, 0, 1, 3);
  lost["win"] = false;
  auto w = sector::computeRewards(lost, settingsOf("hard"), 11000);
  EXPECT_EQ(w.killCredits, 960);
  EXPECT_EQ(w.totalrewardcredits, 960);
  EXPECT_EQ(w.killPrestige, 0);
  EXPECT_EQ(w.rewardcredits, 0);
  EXPECT_EQ(w.totalrewardprestige, 0);
  EXPECT_EQ(w.rewardcrystals, 0);
  EXPECT_EQ(w.totalitemscredits, 0);
  // The fresh record's win of 0 is a loss too.
  EXPECT_EQ(sector::computeRewards(sector::freshMissionResult(1, 1, 1), settingsOf("normal"), 500).totalrewardcredits, 0);

  // Three items come to 60 prestige and 600 credits, 20 and 200 each, but the totals are those of
  // the reward alone: 1500 credits and 1500 / 15 = 100 prestige.
  auto items = sector::computeRewards(won(0, 0, 0, 0, 0, 3), settingsOf("normal"), 1500);
  EXPECT_EQ(items.totalitemsprestige, 60);
  EXPECT_EQ(items.totalitemscredits, 600);
  EXPECT_EQ(items.totalrewardcredits, 1500);
  EXPECT_EQ(items.totalrewardprestige, 100);
}

// A win without an explosion promotes by one rank when the mission number is a multiple of 4, up
// to rank 13. A capture costs one rank if a starbase was destroyed, but not below rank 1. An
// explosion leaves the rank alone, won or lost, even with two starbases destroyed.
TEST_F(UnitMissionsRules, OutcomeMessageAndRankChange) {
  auto result = [](bool win, bool exploded, int rank, int starbases = 0) {
    Table r = won(1, 0, 0, 0, starbases);
    r["win"] = win;
    r["exploded"] = exploded;
    r["rank"] = rank;
    return r;
  };
  const std::string promoted = "You have done so well that you are promoted to ";
  struct Case {
    const char* what;
    const char* lang;
    Table result;
    // The rank is passed in separately from the one in the result record. Both are equal in all
    // cases here, so the test does not tell which of them decides.
    int storedRank, mission;
    int rank;
    // The message does not follow the rank change alone: the promotion from 9 to 10 still names
    // the new title, while the one from 11 to 12 gives only the thanks.
    std::string message;
  } cases[] = {
      {"mission 4 promotes to rank 2", "en", result(true, false, 1), 1, 4, 2, promoted + "Lieutenant!"},
      {"promotion names the new rank's title", "en", result(true, false, 5), 5, 8, 6, promoted + "Captain!"},
      {"to rank 4", "en", result(true, false, 3), 3, 12, 4, promoted + "Lieutenant Cmdr!"},
      {"to rank 10", "en", result(true, false, 9), 9, 76, 10, promoted + "Fleet Admiral!"},
      {"thanks above rank 10, still promoted", "en", result(true, false, 11), 11, 8, 12,
       "The Alliance thanks you for your courage and strength!"},
      {"thanks on an ordinary mission", "en", result(true, false, 11), 11, 9, 11,
       "The Alliance thanks you for your courage and strength!"},
      {"rank 13 stays", "en", result(true, false, 13), 13, 12, 13,
       "The Alliance thanks you for your courage and strength!"},
      {"not a multiple of 4", "en", result(true, false, 3), 3, 5, 3,
       "The enemy will think twice before attacking this sector again!"},
      {"won but exploded", "en", result(true, true, 1), 1, 4, 1,
       "Unfortunately, there were no survivors to celebrate your victory!"},
      {"lost and exploded never demotes", "en", result(false, true, 3, 2), 3, 4, 3,
       "There was nothing left of you or your crew!"},
      {"captured with a starbase lost", "en", result(false, false, 3, 1), 3, 4, 2,
       "You are captured and put on trial for war crimes!"},
      {"captured, no starbase lost", "en", result(false, false, 3, 0), 3, 4, 3,
       "You are captured and put on trial for war crimes!"},
      {"captured at rank 1", "en", result(false, false, 1, 1), 1, 4, 1,
       "You are captured and put on trial for war crimes!"},
  };
  for (auto& c : cases) {
    frame::app().lang = c.lang;
    // The titles used for the message are the promotion list, not the briefing's, which has "Jr
    // Lieutenant" for rank 2 in English.
    auto o = sector::decideOutcome(c.result, c.storedRank, c.mission, sector::promotionTitles(c.lang));
    EXPECT_EQ(o.rank, c.rank) << c.what;
    EXPECT_EQ(o.message, c.message) << c.what;
  }
  // In every language the promotion names the new rank's own title (rank 2 reads
  // plain "Lieutenant" in English and French).
  for (auto& lang : frame::languageCodes()) {
    auto titles = sector::promotionTitles(lang);
    auto briefing = sector::briefingRankTitles(lang);
    // Rank 1 cannot be reached by promotion and rank 13 is the highest that can, so with rank 2
    // set apart the loop covers 3 to 13.
    for (int r = 3; r <= 13; ++r) EXPECT_EQ(titles[size_t(r - 1)], briefing[size_t(r - 1)]) << lang << " " << r;
  }
  EXPECT_EQ(sector::promotionTitles("fr")[1], "Lieutenant");
}

// With 10 raiders at the start, one left still counts as a sector saved and two as a sector lost.
// A start of 0 with 3 left must also give a line. The two spaces before the number are part of the
// expected text.
TEST_F(UnitMissionsRules, SummaryLineByEnemiesLeft) {
  auto rec = [](int raiders, int left) {
    Table r = sector::freshMissionResult(1, 1, 1);
    r["raiders"] = raiders;
    r["raidersleft"] = left;
    return r;
  };
  EXPECT_EQ(sector::summaryLine(rec(10, 0), "Vega"), "Incredible!!! The Enemy Fleet has been totally destroyed!!!");
  EXPECT_EQ(sector::summaryLine(rec(10, 1), "Vega"), "Only 1 Enemies Survived! Vega is saved!!!");
  EXPECT_EQ(sector::summaryLine(rec(10, 2), "Vega"), "There are  2 Enemies left! Vega Sector will be overrun!!");
  EXPECT_EQ(sector::summaryLine(rec(0, 3), "Vega"), "There are  3 Enemies left! Vega Sector will be overrun!!");
}

// Case does not matter, and of a longer code only the first two letters count, so "gbr" gives the
// 69 of GB. Empty, single-letter and unlisted codes fall back to 208, the number of the US.
TEST(UnitMissionsCountry, NumbersFromLocales) {
  struct Case {
    const char* country;
    int number;
  } cases[] = {{"US", 208}, {"GB", 69}, {"DE", 50}, {"FR", 67}, {"JP", 102}, {"an", 8}, {"AD", 1},
               {"zw", 222}, {"aq", 208}, {"", 208},  {"g", 208},  {"gbr", 69}};
  for (auto& c : cases) EXPECT_EQ(frame::countryNumberOf(c.country), c.number) << c.country;
  const auto& codes = frame::countryCodes();
  ASSERT_EQ(codes.size(), 222u);
  // The numbers match places in this sorted list counted from 1, AD being 1 and ZW the last at
  // 222. A code inserted in the middle would therefore shift the numbers of those after it.
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // A set drops repeats, so an equal size shows that no code is in the list twice, which the sort
  // check alone would let pass.
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 222u);
}

}  // namespace
