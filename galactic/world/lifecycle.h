#pragma once
// The sector's lifecycle: the set-up at the scene's create step, the ship's
// figures, the sector load (fresh from the content tables or restored from
// its saved record), clearing, saving and the map touch of control mode 2.
// The start of play that follows the set-up is the scene's (gstartup.cpp).
#include <functional>
#include <optional>

#include "engine/geometry.h"
#include "engine/input.h"

namespace galactic {

void setupgame();
void loadShipSettings();
// The flown ship's picture from its fleet's sheet, placed on the map at a map
// point and playing: the new `ship.player` (an old picture is the caller's to
// remove). Scale and heading are the caller's.
void makeShipPicture(eng::Vec2 at);
// Makes the placed ship sprite the player's: its kind, no velocity, its hull
// body with the collision listener, shown and followed by the view.
void bringPlayerAboard();
void loadSector();
void clearSector();
// Saves the settings record and then the current sector. False (with a
// status line, and the old files kept) when either write fails. With a
// destination, 100 ms later the ship warps there.
bool saveGameData(std::optional<int> jumpTo = std::nullopt);
bool checkScreen(const eng::TouchEvent& e);

// Where the ship starts, in order: the training sector's centre, beside the
// gate back to the sector left, the saved position, the "player" row, a
// random free point.
struct StartChoices {
  bool training = false;
  std::optional<eng::Vec2> besideGate, saved, playerRow;
};
eng::Vec2 startPosition(const StartChoices& c, const std::function<eng::Vec2()>& randomPoint);

}  // namespace galactic
