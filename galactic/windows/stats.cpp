/*
 * Builds the player status window from the settings record and derives the accuracy figure,
 * reputation word and rank title shown in it. The numbers are read once, while the window is being
 * built, so an open window does not follow later changes; showing it again destroys and rebuilds
 * it.
 */
#include "galactic/windows/stats.h"

#include <cmath>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/session.h"

namespace galactic {

// Both limits belong to the middle band: 26 and 74 give "Good", 25.9 gives "poor" and 74.1 gives
// "excellent".
std::string reputationWord(double r) { return r < 26 ? "poor" : r > 74 ? "excellent" : "Good"; }

// Rounds half up: 2 hits from 3 shots is 66.67, plus 0.5 is 67.17, floored to 67. With no shots or
// no hits the result is 0, which also avoids dividing by zero.
int accuracyPercent(double hits, double fired) {
  return hits > 0 && fired > 0 ? int(std::floor(hits / fired * 100 + 0.5)) : 0;
}

void showWindowStats() {
  gui::destroy("WIN_STATS");
  const auto& set = frame::app().mySettings;
  auto n = [&](const char* k) { return frame::checkedNumber(set, k, 0, -1e15, 1e15); };
  auto v = [&](const char* k) { return eng::formatNumber(n(k)); };
  gui::WindowOptions w;
  w.width = "85%";
  w.height = "85%";
  w.caption = "PLAYER STATUS";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowStats(); };
  gui::newWindow("WIN_STATS", {}, w);
  gui::ImageOptions img;
  img.picture = "images/stats.jpg";
  img.width = "98%";
  img.height = "98%";
  gui::newImage("stars", "WIN_STATS", img);
  // Every label goes into the same window; a full-width one is centred, the others keep their x as
  // a column.
  auto label = [](const char* name, const char* x, const char* y, const std::string& text, float size, const char* width) {
    gui::LabelOptions l;
    if (std::string(width) == "100%") l.align = "center";
    l.x = x;
    l.y = y;
    l.width = width;
    l.caption = text;
    l.fontSize = size;
    l.shadow = true;
    l.color = eng::Color{1, 1, 1, 1};
    gui::newLabel(name, "WIN_STATS", l);
  };
  int r = rank();
  const auto& ranks = frame::app().ranks;
  // Ranks count from 1 and the list from 0, so rank 1 reads entry 0. A rank outside the list
  // leaves the title empty.
  std::string title = r >= 1 && size_t(r) <= ranks.size() ? ranks[size_t(r - 1)] : "";
  label("lblCred", "0%", "2%", "Credits $ " + eng::formatNumber(frame::SettingsView(set).credits()), 18, "100%");
  label("lblRep", "5%", "10%", "Reputation: " + reputationWord(n("reputation")), 16, "300");
  label("lblXperience", "50%", "10%", "Rank: " + title, 16, "300");
  struct Row { const char* name; const char* text; std::string value; };
  Row left[] = {{"lblShots", "Shots Fired: ", v("shotsFired")},
                {"lblHits", "Shots on Target: ", v("shotsHit")},
                {"lblAccuraacy", "Accuracy: ", std::to_string(accuracyPercent(n("shotsHit"), n("shotsFired"))) + "%"},
                {"lblKills", "Enemies Killed: ", v("enemiesKilled")},
                {"lblAsteroids", "Asteroids Mined: ", v("asteroidsMined")},
                {"lblTrader", "Trades Made: ", v("tradesMade")},
                {"lblBasesKilled", "Bases Destroyed: ", v("enemybasesDestroyed")}};
  Row right[] = {{"lblRun", "Times Run: ", v("timesrun")},
                 {"lblDeaths", "Times Killed: ", v("deaths")},
                 {"lblMiss", "Missions Complete: ", v("missionsCompleted")},
                 {"lblSectors", "Sectors Liberated: ", v("sectorsUnlocked")},
                 {"lblJumpgate", "Jumpgates Unlocked: ", v("jumgatesUnlocked")},
                 {"lblBases", "Planets/Bases Defeated: ", v("PlanetsDefeated")},
                 {"lblBattleshipsKilled", "Capital Ships Destroyed: ", v("capitalShipsDestroyed")}};
  // Both arrays must keep seven entries, as one index walks them side by side. Rows sit 10% apart,
  // from 20% for the first to 80% for the last.
  for (int i = 0; i < 7; ++i) {
    std::string y = std::to_string(20 + 10 * i) + "%";
    label(left[i].name, "5%", y.c_str(), left[i].text + left[i].value, 16, "300");
    label(right[i].name, "50%", y.c_str(), right[i].text + right[i].value, 16, "300");
  }
}

void closeWindowStats() { gui::destroy("WIN_STATS"); }

}  // namespace galactic
