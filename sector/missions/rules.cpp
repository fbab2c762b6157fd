/*
 * Holds the mission rules apart from the screens: which tiles are open, the briefing texts, the
 * rewards, the rank change and the result record for a mission without a usable one. The functions
 * work on tables passed in and return values, leaving display and saving to the caller. Counters
 * from a result record pass through one checked reader before they affect rewards, demotion or the
 * summary, so a malformed value counts as 0. Missions, tiles and ranks count from 1 while the
 * lists of rows and titles start at 0, which explains the - 1 in many lookups.
 */
#include "sector/missions/rules.h"
#include "sector/world/difficulty.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/format.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace sector {

using frame::Table;
using frame::tr;

// The list is indexed by tile number, so entry 0 is unused and stays false. Each tile depends only
// on the mission just before it: with missions 1 and 3 completed, tiles 1, 2 and 4 are open.
std::vector<bool> openTiles(const Table& missions) {
  std::vector<bool> open(frame::MISSION_COUNT + 1, false);
  open[1] = true;
  for (int n = 2; n <= frame::MISSION_COUNT; ++n) open[size_t(n)] = frame::missionCompleted(frame::rowAt(missions, n - 1));
  return open;
}

// Searches from the top and ignores closed tiles in between, so open tiles 1, 2 and 4 give 4. An
// empty list gives 1.
int highestOpenTile(const std::vector<bool>& open) {
  for (int n = int(open.size()) - 1; n > 1; --n)
    if (open[size_t(n)]) return n;
  return 1;
}

// Division rounded up, with tiles below 1 treated as 1. If a page held 6 tiles, tile 6 would give
// 11 / 6 = 1 and tile 7 would give 12 / 6 = 2.
int pageOfTile(int tile) { return (std::max(tile, 1) + TILES_PER_PAGE - 1) / TILES_PER_PAGE; }

std::vector<std::string> briefingRankTitles(const std::string& lang) {
  if (lang == "en" || frame::languageOfCode(lang) == "English") {
    std::vector<std::string> t = {"Ensign",       "Jr Lieutenant", "Sr Lieutenant", "Lieutenant Cmdr",
                                  "Commander",    "Captain",       "Commodore",     "Rear Admiral",
                                  "Admiral",      "Fleet Admiral"};
    // Ten titles are spelled out, and ranks 11 to 16 share this one.
    t.resize(16, "Fleet Commander");
    return t;
  }
  // The start-up titles of the language, read from the table so that both
  // lists stay one translation apart.
  const auto& keys = frame::englishRankTitles();
  const auto& table = frame::app().translations;
  std::vector<std::string> t;
  for (int r = 1; r <= 16; ++r) {
    // Ranks beyond the end of the key list reuse its last title. The English key itself stands in
    // where the language has no translation.
    const std::string& key = keys[size_t(std::min(r, int(keys.size())) - 1)];
    std::string title = key;
    if (auto it = table.find(key); it != table.end())
      if (auto jt = it->second.find(lang); jt != it->second.end()) title = jt->second;
    t.push_back(title);
  }
  // Replaces the table's titles for ranks 2 and 3 in French.
  if (lang == "fr") {
    t[1] = "jr Lieutenant jr";
    t[2] = "sr Lieutenant";
  }
  return t;
}

std::vector<std::string> briefingLines(const Table& m, int rank, const std::vector<std::string>& ranks) {
  using frame::numField;
  namespace f = frame::mission;
  auto num = [](double v) { return eng::formatNumber(v); };
  std::vector<std::string> l(7);
  // The epoch shown grows by 10 with each rank, so rank 3 reads 2290.
  l[0] = tr("Epoch") + " " + num(2260 + 10.0 * rank) + ". " + frame::textField(m, f::SECTOR_NAME) + " " +
         tr("Sector has been invaded!");
  l[1] = "  " + tr("Most of our fleet has been destroyed!");
  l[2] = tr("Entire planetary systems have been wiped out!");
  double enemies = numField(m, f::ENEMY_SHIPS) + numField(m, f::COMMANDERS) + numField(m, f::FLEET_COMMANDERS);
  l[3] = tr("There are") + " " + num(enemies) + " " + tr("Enemies and an unknown number of Others.");
  double fleet = numField(m, f::FLEET_COMMANDERS);
  if (fleet <= 0) l[4] = "< " + tr("Thankfully no Fleet Commanders have been detected") + "! >";
  else if (fleet == 1) l[4] = "< " + tr("and one (GULP) Fleet Commander") + "! >";
  else if (fleet == 2) l[4] = "< " + tr("and two (GULP) Fleet Commanders") + "! >";
  else l[4] = "< " + tr("Multiple Fleet Commanders have been detected") + "!!! >";
  l[5] = tr("You have") + " " + num(numField(m, f::STARBASES)) + " " + tr("Starbases for refuel, repair and support");
  // A rank outside the list takes the nearest title, and an empty list gives an empty one instead
  // of an invalid index.
  std::string title = ranks.empty() ? "" : ranks[size_t(std::clamp(rank, 1, int(ranks.size())) - 1)];
  l[6] = tr("You are our last hope") + " " + title + "!";
  return l;
}

// Accepts true or any nonzero number, since a fresh record stores its flags as 0. Text such as
// "yes" counts as false.
bool resultFlag(const Table& result, const std::string& key) {
  if (!result.is_object()) return false;
  auto it = result.find(key);
  if (it == result.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

// Rounds to hundredths: 1.234 gives floor(123.9) = 123, then 1.23.
double roundToFirstDecimal(double v) { return std::floor(v * 100 + 0.5) * 0.01; }

namespace {
// The record's counters are ints of play: one beyond an int is malformed and
// reads as 0, so no reward grows without bound.
double count(const Table& r, const char* key) { return frame::checkedNumber(r, key, 0, INT_MIN, INT_MAX); }

// Ten raiders, two commanders, one fleet commander and one corsair score 100 + 30 + 30 + 20 = 180.
// One lost starbase brings that down to -320.
double killScore(const Table& r) {
  return 10 * count(r, "raidersdestroyed") + 15 * count(r, "commandersdestroyed") +
         30 * count(r, "fleetcommandersdestroyed") + 20 * count(r, "corsairsdestroyed") -
         500 * count(r, "starbasesdestroyed");
}
}  // namespace

MissionRewards computeRewards(const Table& result, const Table& settings, double reward) {
  MissionRewards w;
  double p0 = killScore(result);
  // A loss pays credits only. A score of 180 gives 360, and -320 gives 640.
  if (!resultFlag(result, "win")) {
    // A lost mission still pays for its kills, and lost starbases raise it too.
    w.killCredits = std::fabs(2 * p0);
    w.totalrewardcredits = w.killCredits;
    return w;
  }
  // A negative score becomes 1, while a score of exactly 0 stays 0.
  double p = p0 < 0 ? 1 : p0;
  p *= difficultyFactor(frame::SettingsView(settings).difficulty());
  w.killPrestige = p;
  w.killCredits = 12 * p;
  // With a reward of 3000 and a kill score of 180 at a difficulty factor of 1, credits are 3000 +
  // 2160 = 5160, prestige is 200 + 180 = 380 and crystals are 5.16.
  w.rewardcredits = std::floor(reward + 0.5);
  w.rewardprestige = std::floor(reward / 15 + 0.5);
  w.totalrewardcredits = w.rewardcredits + w.killCredits;
  w.totalrewardprestige = w.rewardprestige + w.killPrestige;
  double items = count(result, "itemsfound");
  // Item amounts are kept in their own fields and are not part of the totals above.
  w.totalitemscredits = 200 * items;
  w.totalitemsprestige = 20 * items;
  w.rewardcrystals = w.totalrewardcredits > 0 ? roundToFirstDecimal(w.totalrewardcredits / 1000) : 0;
  return w;
}

std::vector<std::string> promotionTitles(const std::string& lang) {
  // The title of the new rank itself; rank 2 is announced as plain
  // "Lieutenant" in the two languages whose briefing titles spell it out.
  auto t = briefingRankTitles(lang);
  if (lang == "fr" || frame::languageOfCode(lang) == "English") t[1] = "Lieutenant";
  return t;
}

RankOutcome decideOutcome(const Table& result, int storedRank, int mission, const std::vector<std::string>& titles) {
  RankOutcome o;
  o.rank = storedRank;
  bool exploded = resultFlag(result, "exploded");
  if (resultFlag(result, "win")) {
    // A victory without survivors returns before the promotion, so the rank stays as it was.
    if (exploded) {
      o.message = tr("Unfortunately, there were no survivors to celebrate your victory") + "!";
      return o;
    }
    // Every fourth mission promotes by one rank: winning mission 8 at rank 3 gives rank 4, and
    // MAX_RANK is the limit.
    if (mission > 0 && mission % 4 == 0) {
      o.rank = std::min(storedRank + 1, MAX_RANK);
      std::string title = titles.empty() ? "" : titles[size_t(std::clamp(o.rank, 1, int(titles.size())) - 1)];
      o.message = tr("You have done so well that you are promoted to") + " " + title + "!";
    } else {
      o.message = tr("The enemy will think twice before attacking this sector again") + "!";
    }
    // This looks at the rank saved in the result record, not storedRank. It replaces the message
    // only, so a promotion made above still counts.
    if (frame::numKey(result, "rank") > 10) o.message = tr("The Alliance thanks you for your courage and strength") + "!";
    return o;
  }
  if (exploded) {
    o.message = tr("There was nothing left of you or your crew") + "!";
    return o;
  }
  o.message = tr("You are captured and put on trial for war crimes") + "!";
  // Demotion needs a lost starbase and a ship that did not explode, as that case has already
  // returned. Rank 1 is the lowest.
  if (storedRank > 1 && count(result, "starbasesdestroyed") > 0) o.rank = storedRank - 1;
  return o;
}

std::string summaryLine(const Table& result, const std::string& sectorName) {
  double left = count(result, "raidersleft");
  double raiders = count(result, "raiders");
  auto num = [](double v) { return eng::formatNumber(v); };
  // Testing for zero first means that 0 raiders left out of 0 reads as a full victory and never
  // reaches the division.
  if (left == 0) return tr("Incredible!!! The Enemy Fleet has been totally destroyed") + "!!!";
  // With no raiders counted the quotient is infinite: never "only".
  double share = raiders != 0 ? left / raiders : INFINITY;
  // With 2 of 20 raiders left the share is 0.1 and the sector is saved. With 4 of 20 it is 0.2 and
  // the sector will be overrun.
  if (share < 0.15)
    return tr("Only") + " " + num(left) + " " + tr("Enemies Survived") + "! " + sectorName + " " + tr("is saved") + "!!!";
  return tr("There are") + "  " + num(left) + " " + tr("Enemies left") + "! " + sectorName + " " +
         tr("Sector will be overrun") + "!!";
}

Table freshMissionResult(int rank, int mission, int ship) {
  Table t = Table::object();
  t["rank"] = rank;
  t["mission"] = mission;
  t["ship"] = ship;
  t["epoch"] = 2700;
  // Keys are case-sensitive, so starbasessaved and starbasesSaved are separate entries. The result
  // board reads the second.
  for (const char* k : {"casualties", "callsforhelp", "starsdestroyed", "torpedoesfired", "raiders",
                        "raidersdestroyed", "commanders", "commandersdestroyed", "fleetcommanders",
                        "fleetcommandersdestroyed", "corsairs", "corsairsdestroyed", "win", "survived", "raidersleft",
                        "lancesfired", "bossdestroyed", "starbasesdestroyed", "starbasessaved", "itemsfound",
                        "starbasesSaved"})
    t[k] = 0;
  return t;
}

}  // namespace sector
