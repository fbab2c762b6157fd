#pragma once
// The shared state of sector play: the values the play scene, the sector
// universe and the sector windows read and change by name. One instance
// lives for the whole run; the play scene's load step gives it the start
// values of a new mission (`startValues`), the set-up or the restore then
// writes the mission's real values. Values the load step leaves alone
// (`theend`, the alternation value, the object lists) keep what the last
// mission left until the set-up sets them.
#include <array>
#include <optional>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"

namespace sector {

struct SectorState {
  // Mission clock, position and counters.
  double stardate = 2260;
  double timeleft = 2;
  int qx = 1, qy = 1;
  std::array<std::array<int, 8>, 8> chart{};  // chart[column][row], 1 = charted
  int oldx = 0, oldy = 0;
  double secondspassed = 0;
  int docktime = 0;
  int battlerecharge = 0;

  // The ship.
  double energy = 0;
  double shields = 0;
  bool shieldsup = false;
  int torpedoes = 0;
  int weapons = 1;  // 1 torpedoes, 2 phasers
  std::array<double, 10> damage{};
  bool docked = false;
  bool orbiting = false;
  int planet = 0;
  bool planettapped = false;
  bool warpdrive = false;
  bool tractor = false;
  bool holecollision = false;
  int usedcargospace = 0;

  // The ship's figures.
  double shootDelay = 5;    // ms
  double playerRange = 400; // map units
  double playerImpulse = 2;
  double playerWarp = 3;
  double maxbattletime = 5;
  double battletime = 5;

  // Controls and input.
  bool joystickActive = false;
  double xChange = 0, yChange = 0;
  std::optional<eng::TimerHandle> shootTapTimer;
  bool tapfirst = false;

  // Battle computer, targets and pursuit.
  bool battleComputer = false;
  std::vector<int> autoarray;
  int enemywithfocus = 0;

  // Enemies, boss and events.
  bool thebehemoth = false;
  int starbasesUnderAttack = 0;
  int starbasesAttackingEnemy = 0;
  std::optional<int> raiderspoke;
  bool deathrays = false;
  bool deathbyray = false;
  bool sunCollision = false;

  // Counts kept for the mission result.
  int raidersleft = 0;
  int totalenemy = 0;
  int raidersdestroyed = 0, commandersdestroyed = 0, fleetcommandersdestroyed = 0, wraithsdestroyed = 0,
      corsairsdestroyed = 0;
  int casualties = 0;
  int callsforhelp = 0;
  int starbasesdestroyed = 0;
  int starsdestroyed = 0;
  int torpedoesfired = 0, phasersfired = 0;
  int itemsfound = 0;
  int starbasesSaved = 0;

  // Play state, windows and effects.
  bool pausemap = true;
  bool smessage = false;
  bool showchart = false;
  bool showcommands = false;
  int navPoint = 0;
  bool exploded = false;
  bool theygotme = false;
  bool fairyqueen = false;
  eng::DisplayPtr helper;
  bool helpership = false;
  std::vector<eng::DisplayPtr> eTable;

  // Not reset by the load step.
  bool theend = false;
  bool heavyTick = false;  // the frame loop's alternation value
};

// Every value the load step sets takes its start value; `theend` and the
// alternation value are kept.
void startValues(SectorState& s);

// The run-wide sector state.
SectorState& sectorState();

}  // namespace sector
