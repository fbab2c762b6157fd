#pragma once
// The galactic play scene "gstartup": its load step (the session with its
// start values, the content tables, the physics world and a fresh tile-map
// engine), its create step (display groups, the map, the image sheets, the
// controls, the radar, the top labels, the console `WIN_PANEL`, the sounds,
// then the universe's set-up), the console toggles, and leaving for the kept
// hub with everything of the visit torn down.
namespace galactic {

void swapPanel();
void swapAmmo();
void swapShields();
// The handlers of the console's icon bars: the repair bar's cells and the action bar's.
void repairMenuPress(int code);
void actionMenuPress(int cell);
void garbageCollection();
void removeScene();

void registerGalacticScenes();

}  // namespace galactic
