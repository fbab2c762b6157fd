#pragma once
// The hangar hub, scene "shipselect": the player's home between missions.
// It shows one owned sector-fleet ship at a time over the dry dock, the
// player's rank and currencies, and a menu bar to every other screen. Its
// load step is hubLoad(); its create step also installs the app-wide back
// key that opens the exit confirmation in whatever scene is showing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "frame/file.h"

namespace frame {

// ---- rules (plain functions of the records) ----

// The ten figure captions of a fleet row, label name first, in the order the
// hub shows them: key, ": " and base field plus its bonus field.
std::vector<std::pair<std::string, std::string>> figureCaptions(const Table& shipRow);
// The next owned row from `from` going `dir` (+1 or -1), wrapping over the
// rows of `ships`; each row is visited at most once, and `from` comes back
// when no row is owned.
int stepOwnedShip(const Table& ships, int from, int dir);
// A stored current ship read for the sector fleet: a whole row number of
// `ships`, or 1.
int sectorShipIndex(double stored, const Table& ships);

// ---- the hub's operations (act on the hub scene while it is loaded) ----
void loadShip(int i);
void buttonForward();
void buttonBack();
void switchFleet();
void menuPressed(int i);
bool showExitResponse();
void showMessageSelect(const std::string& text);
// The bridge hum on channel 12, started unless it already plays.
void startHubAmbience();

// The picture sheet of a fleet, by the settings' "fleet" word:
// "sprites/ships1.png" for "Terran", "sprites/ships2.png" for any other.
std::string fleetSheetPath(const std::string& fleet);
// The fleet's ship sheet as the hub last built it; sector play draws the
// ship from it.
eng::SheetPtr fleetSheet();
eng::SheetPtr buildFleetSheet(const std::string& fleet);

// Removes `from` and goes to `to` with a 1 ms fade. When `to` is not
// registered nothing is removed (the engine logs the missing scene), so the
// player stays on a working screen; returns whether the change started.
bool leaveSceneFor(const std::string& from, const std::string& to);

// A sound a screen loads when it is built and releases in its destroy step.
// A play still sounding at the release (a button that also leaves the
// screen) is heard to its end first, then the sound is disposed.
class ScreenSound {
public:
  void load(const std::string& path);
  void play();
  void release();

private:
  struct State {
    eng::SoundPtr sound;
    int playing = 0;
    bool released = false;
  };
  std::shared_ptr<State> st_;
};

void registerShipselectScene();

}  // namespace frame
