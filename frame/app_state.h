#pragma once
// State that lives for the whole run of the app, in one place: the layout
// values of the GUI, the translation table and language, the rank titles,
// the title music's channel and the player's records as the hub last loaded
// them. Play modes keep their own state elsewhere. One per runtime: the
// runtime owns it (its game-state slot), so nothing of it outlives a run.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/play_mode.h"

namespace frame {

struct AppState {
  // ---- start-up ----
  double deviceRatio = 0;  // long side over short side, in pixels
  bool isTablet = false;
  double GUIScale = 1.5;
  std::string GUIHeight = "100%";
  int screenWidth = 0, screenHeight = 0;  // content units
  double xCoord50 = 0, yCoord50 = 0;
  std::string theme;
  // The title music's audio channel; 0 while none plays.
  int backgroundMusicChannel = 0;

  // ---- texts ----
  // English text -> language code -> text.
  std::map<std::string, std::map<std::string, std::string>> translations;
  std::vector<std::string> languages;  // the ten display names, settings-cycle order
  std::string lang;
  // The 16 rank titles of the current language; ranks[0] is rank 1.
  std::vector<std::string> ranks;

  // ---- player records (see records.h) ----
  Table mySettings = Table::object();
  Table myMissions = Table::array();
  Table myShips = Table::array();
  Table myGShips = Table::array();
  Table myCargo = Table::array();
  std::vector<std::string> myShipDesc;
  std::vector<double> levels;
  int shipselect = 1;
  int missionselect = 1;

  // ---- what one sector mission leaves for the next ----
  // The play session is gone between missions; these outlive it.
  bool sectorEnded = false;      // play had ended when the session went
  bool sectorHeavyTick = false;  // the frame loop's alternation: the first frame of a run is light
  int sectorHeavyTicks = 0;      // heavy halves run so far this run

  // ---- what one visit of galactic play leaves for the next ----
  // The death ray's re-arm is counted from this whole-second time; it holds
  // across visits within the run, so the ray can come back on a later visit.
  // Nothing while none is held.
  std::optional<int64_t> galacticDeathRayStart;

  // ---- the play mode running, if any (see play_mode.h) ----
  std::optional<RunningPlay> runningPlay;
};

// The app state of the current runtime; made on first use, dropped with the
// runtime.
AppState& app();
// Empties the current runtime's app state in place, as a new run of the app
// over the same saved records would find it.
void resetApp();

}  // namespace frame
