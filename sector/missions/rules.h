#pragma once
// The rules of the mission screens, apart from their drawing: which tiles of
// the mission list are open, the briefing's texts and rank titles, and what a
// finished mission pays and does to the player's rank. Every function here
// is a plain function of records and a language, so tests call them without
// a window.
#include <string>
#include <vector>

#include "frame/file.h"

namespace sector {

constexpr int TILES_PER_PAGE = 4;
constexpr int MAX_RANK = 13;

// ---- mission list ----
// open[n] for n = 1..76 (open[0] unused): mission 1 always, mission n > 1
// when mission n - 1 is completed; a mission's own flag plays no part.
std::vector<bool> openTiles(const frame::Table& missions);
// The highest open tile (1 when only the first is open).
int highestOpenTile(const std::vector<bool>& open);
// The page (from 1) that shows the tile.
int pageOfTile(int tile);

// ---- briefing ----
// The briefing's 16 rank titles of a language; titles 2 and 3 differ from
// the start-up list in English and French.
std::vector<std::string> briefingRankTitles(const std::string& lang);
// The seven lines for a mission row, the player's rank and the titles in
// force, in the current language.
std::vector<std::string> briefingLines(const frame::Table& missionRow, int rank,
                                       const std::vector<std::string>& ranks);

// ---- mission result ----
// A flag of the result record: true, or a number other than 0.
bool resultFlag(const frame::Table& result, const std::string& key);

struct MissionRewards {
  double killPrestige = 0, killCredits = 0;
  double rewardprestige = 0, rewardcredits = 0;
  double totalrewardprestige = 0, totalrewardcredits = 0;
  double totalitemsprestige = 0, totalitemscredits = 0;  // shown only, never paid
  double rewardcrystals = 0;
};

// floor(v x 100 + 0.5) x 0.01: two decimals, in that order, so 1.005 gives 1.
double roundToFirstDecimal(double v);
// What the result record pays, given the stored settings (for the
// difficulty) and the mission's reward field.
MissionRewards computeRewards(const frame::Table& result, const frame::Table& settings, double reward);

struct RankOutcome {
  int rank = 1;         // the stored rank after this mission
  std::string message;  // the outcome line, in the current language
};
// The titles the promotion message names, by new rank (index 0 = rank 1).
std::vector<std::string> promotionTitles(const std::string& lang);
// The outcome line and rank change for the result record, the stored
// settings' rank and the mission number.
RankOutcome decideOutcome(const frame::Table& result, int storedRank, int mission,
                          const std::vector<std::string>& titles);
// The statistics board's summary line, for the sector's name.
std::string summaryLine(const frame::Table& result, const std::string& sectorName);

// The record the result scene writes when "missionend.json" is missing, does
// not decode, or belongs to another mission.
frame::Table freshMissionResult(int rank, int mission, int ship);

}  // namespace sector
