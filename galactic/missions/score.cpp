/*
 * Turns raw xp and credits into awards and applies them. awardFor scales by difficulty and rounds
 * to whole label ticks, updateScore writes the new totals to the record and starts the labels
 * counting, and a delayed checkLevelUp compares the stored prestige with the level table.
 */
#include "galactic/missions/score.h"

#include <cmath>
#include <memory>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/session.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

double setting(const char* key) { return frame::checkedNumber(frame::app().mySettings, key, 0, -1e15, 1e15); }

// Counts a top label up from `from` by `step` for `ticks` runs; the record
// already holds the total.
void countUp(const std::string& label, double from, double step, int ticks, double intervalMs) {
  if (ticks <= 0) return;
  // Shared, so that the running value outlives this call and carries over from tick to tick.
  auto shown = std::make_shared<double>(from);
  eng::performWithDelay(intervalMs, [label, shown, step](const eng::TimerEvent&) {
    *shown += step;
    if (gui::exists(label)) gui::setCaption(label, "  " + eng::formatNumber(*shown));
  }, ticks, eng::Owners(session().visit));
}

}  // namespace

double difficultyFactor(frame::Difficulty d) {
  switch (frame::knownOr(d, frame::Difficulty::Hard)) {
    case frame::Difficulty::Easy: return 0.75;
    case frame::Difficulty::Normal: return 1;
    default: return 1.25;
  }
}

// On hard, 170 xp become 212.5, rounded to 43 ticks of 5, so 215 prestige; 1700 credits become
// 2125, rounded to 106 ticks of 20, so 2120. Zero or negative amounts give nothing.
Award awardFor(double xp, double credits, frame::Difficulty difficulty) {
  double f = difficultyFactor(difficulty);
  Award a;
  if (xp * f > 0) a.prestigeTicks = int(std::floor(xp * f / 5 + 0.5));
  if (credits * f > 0) a.creditTicks = int(std::floor(credits * f / 20 + 0.5));
  a.prestige = 5.0 * a.prestigeTicks;
  a.credits = 20.0 * a.creditTicks;
  return a;
}

// With levels {0, 100, 300}, prestige 150 at rank 1 lies in the second band and gives 2; at rank 2
// it gives 0. Prestige above the last level also gives 0.
int levelUpRank(double prestige, int rank, const std::vector<double>& levels) {
  for (size_t i = 1; i < levels.size(); ++i)
    if (levels[i - 1] <= prestige && prestige <= levels[i] && rank < int(i)) return int(i);
  return 0;
}

void checkLevelUp() {
  auto& set = frame::app().mySettings;
  int r = levelUpRank(setting("prestige"), rank(), frame::app().levels);
  if (r == 0) return;
  set["rank"] = r;
  gui::setCaption("lblXP", "Level " + std::to_string(r));
  gui::setIcon("lblXP", 240 + r);
  if (setting("music") == 1) {
    auto snd = eng::loadSound("sounds/levelup.mp3");
    eng::PlayOptions o;
    o.onComplete = [snd](const eng::AudioCompletion&) { eng::disposeSound(snd); };
    eng::playSound(snd, o, eng::Owners(session().visit));
  }
  updateStatus("Level Up!");
}

void updateScore(double xp, double credits) {
  auto& s = session();
  if (s.play.theend || s.play.pausemap) return;
  playNamed("buySound");
  Award a = awardFor(xp, credits, difficulty());
  auto& set = frame::app().mySettings;
  double p0 = setting("prestige"), c0 = frame::SettingsView(set).credits();
  set["prestige"] = p0 + a.prestige;
  frame::SettingsKeys(set).setCredits(c0 + a.credits);
  countUp("lblXP", p0, 5, a.prestigeTicks, 1);
  countUp("lblCredit", c0, 20, a.creditTicks, 1);
  // The count-up and the level-up both write lblXP; the delay gives the count time to finish
  // first.
  after(1500, [] { checkLevelUp(); });
}

void updateCargoScore(int credits) {
  playNamed("buySound");
  if (credits <= 0) return;
  double c0 = frame::SettingsView(frame::app().mySettings).credits();
  frame::SettingsKeys(frame::app().mySettings).setCredits(c0 + credits);
  countUp("lblCredit", c0, 1, credits, 10);
}

}  // namespace galactic
