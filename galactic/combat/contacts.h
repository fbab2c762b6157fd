#pragma once
// The contact list of the loaded sector and the player's focused target.
// A row names an engaged enemy ship, a turret aiming at someone, or a
// knocked asteroid (ContactRow, world/objects.h). Rows are appended and stay
// in place: ending a contact blanks its slot, so the frame loop and the fire
// loops may walk the list while rules end contacts. The whole list is emptied
// on docking, at a sector load or clear, and when play ends.
//
// A turret's rows end by target, never wholesale: a row aims it at the player
// (field 2 is 0) or at one enemy ship, and the end of one engagement leaves
// the others as they are. A turret keeps one fire loop, whose target it
// records (`fireTarget`), so fire stops only when its own target goes.
#include "galactic/world/objects.h"

namespace galactic {

// Marks the enemy in that slot alive and appends an engaged row for it,
// unless a row (of any kind but an asteroid's) already names it. Nothing
// for a slot without an object.
void addEnemyContact(int enemySlot);
// Cancels the enemy's fire timer and blanks every row (but an asteroid's)
// that names the slot. Other rows and the focus are left as they are.
void removeEnemyContact(int enemySlot);
// Empties the list; pending fire timers are not cancelled.
void removeAllEnemyContacts();

// Ends the rows in which the turret aims at a target: 0 the player, else an
// enemy slot.
void endTurretRows(int turretSlot, int target);
// Whether a row still names the turret.
bool holdsTurretRows(int turretSlot);
// An enemy ship's hull has left the turret's ring, or the ship is gone: the
// rows aiming at it end and the fire stops if it was at that ship. A turret
// that is not hostile, with no row left, comes to rest and is patched up.
void turretLetsGo(GalacticObject& turret, int enemySlot);
// The player's hull is inside a hostile turret's ring; a pending release of
// the player is called off.
void turretSeesPlayer(GalacticObject& turret);
// The player's hull has left a hostile turret's ring: the fire stops now, and
// 5000 ms later, unless the hull is back, the rows for the player end, `run`
// and `rotateOnce` clear, and the turret is patched up.
void turretLosesPlayer(GalacticObject& turret);
// A turret turned hostile drops its rows for enemy ships and the fire at
// them, so that it aims at the player rather than at an old target.
void turretTurnsHostile(GalacticObject& turret);

// The focus becomes the nearest live enemy ship or hostile turret closer
// than 16000 (ties to the higher slot), or none. Nothing while paused or
// with no enemies.
void setNewEnemyFocus();

}  // namespace galactic
