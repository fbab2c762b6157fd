// The leaderboard's requests as the server reads them, and the reading of
// its replies.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "meta/rank_rules.h"

using namespace meta;

// The addresses are compared as whole texts, so a change in key order or number format shows. A
// whole prestige is written without decimals, 2500, and a fraction is kept, 18.12. The base
// address comes without a closing slash, as the path brings its own.
TEST(UnitMetaRankRules, RequestsCarryTheirKeysInOrder) {
  EXPECT_EQ(worldRankUrl("http://s", 2500), "http://s/leaderboard/get_user_rank.php?prestige=2500");
  EXPECT_EQ(worldRankUrl("http://s", 18.12), "http://s/leaderboard/get_user_rank.php?prestige=18.12");
  EXPECT_EQ(worldListUrl("http://s"), "http://s/leaderboard/getleaderboard.php");
  EXPECT_EQ(countryRankUrl("http://s", 100, 208),
            "http://s/leaderboard/get_user_rank_country.php?prestige=100&country=208");
  EXPECT_EQ(countryListUrl("http://s", 7), "http://s/leaderboard/getcountryleaderboard.php?country=7");
}

// An empty reply is no rank at all, while a text that is not wholly a number, such as "abc" or
// "12abc", reads as 0. Spaces and line ends around the number are ignored. Only a rank above zero
// is added to the caption, so 0 and -3 leave "World Ranking" bare.
TEST(UnitMetaRankRules, RankRepliesParse) {
  struct Case {
    const char* reply;
    std::optional<double> rank;
    const char* caption;  // with the base "World Ranking"
  } cases[] = {
      {"12", 12, "World Ranking: #12"}, {" 12 \n", 12, "World Ranking: #12"}, {"0", 0, "World Ranking"},
      {"-3", -3, "World Ranking"},      {"", std::nullopt, nullptr},          {"abc", 0, "World Ranking"},
      {"12abc", 0, "World Ranking"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(parseRankReply(c.reply), c.rank) << '"' << c.reply << '"';
    // The empty reply has no rank to build a caption from, and its expected caption is null, so it
    // must not reach the comparison.
    if (c.rank) {
      EXPECT_EQ(rankCaption("World Ranking", *c.rank), c.caption) << '"' << c.reply << '"';
    }
  }
}

TEST(UnitMetaRankRules, ListEntriesReadTextsAndNumbersAndToleratePartsMissing) {
  auto rows = parseLeaderboard(R"([{"name":"Ada","country":"208","prestige":"1500"},
    {"name":"Bo","country":5,"prestige":12.5},
    {"country":"300"},
    {"name":"Cy","country":"x","prestige":7},
    3])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[0].name, "Ada");
  EXPECT_EQ((*rows)[0].country, 208);
  EXPECT_EQ((*rows)[0].prestige, "1500");
  EXPECT_EQ((*rows)[1].country, 5);
  EXPECT_EQ((*rows)[1].prestige, "12.5");
  EXPECT_EQ((*rows)[2].name, "");
  EXPECT_FALSE((*rows)[2].country) << "outside 0..224: no flag";
  EXPECT_EQ((*rows)[2].prestige, "");
  EXPECT_FALSE((*rows)[3].country);
  EXPECT_EQ((*rows)[4].name, "") << "an element that is no entry still takes its place";

  // An empty list is a valid answer and differs from no list. The texts below are not JSON, are
  // cut short, or hold something other than an array at the top, and give no list.
  EXPECT_TRUE(parseLeaderboard("[]") && parseLeaderboard("[]")->empty());
  for (const char* bad : {"", "<html>500</html>", "{\"name\":\"x\"}", "\"text\"", "[1,"})
    EXPECT_FALSE(parseLeaderboard(bad)) << bad;
}

// The flag sheet holds frames 1 to 225, a country c drawing frame c + 1: a
// country flies a flag only when it is a whole number from 0 to 224, given
// as a number or as a text.
TEST(UnitMetaRankRules, AnEntrysCountryHasAFlagOnlyAsAWholeNumberFrom0To224) {
  struct Case {
    const char* country;  // as the reply writes it
    std::optional<int> read;
  } cases[] = {
      {"-1", std::nullopt}, {"0", 0},          {"224", 224},        {"225", std::nullopt},
      {"5.5", std::nullopt}, {"223.999", std::nullopt}, {"224.0", 224}, {"-0.5", std::nullopt},
      {"1e300", std::nullopt}, {"\"-1\"", std::nullopt}, {"\"0\"", 0}, {"\"224\"", 224},
      {"\"225\"", std::nullopt}, {"\"5.5\"", std::nullopt}, {"\" 7 \"", 7}, {"null", std::nullopt},
      {"true", std::nullopt},
  };
  for (auto& c : cases) {
    // The country text is pasted in unquoted, so a row decides for itself whether the reply
    // carries a number, a quoted text, null or true.
    auto rows = parseLeaderboard(std::string(R"([{"name":"Ada","country":)") + c.country + R"(,"prestige":1}])");
    ASSERT_TRUE(rows && rows->size() == 1) << c.country;
    EXPECT_EQ((*rows)[0].country, c.read) << c.country;
    // A refused country costs the entry its flag and nothing else.
    EXPECT_EQ((*rows)[0].name, "Ada") << c.country;
  }
}
