#pragma once
// The contact list of the loaded sector and the player's focused target.
// A row names an engaged enemy ship, a turret aiming at someone, or a
// knocked asteroid (ContactRow, world/objects.h). Rows are appended and stay
// in place: ending a contact blanks its slot, so the frame loop and the fire
// loops may walk the list while rules end contacts. The whole list is emptied
// on docking, at a sector load or clear, and when play ends.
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
// The focus becomes the nearest live enemy ship or hostile turret closer
// than 16000 (ties to the higher slot), or none. Nothing while paused or
// with no enemies.
void setNewEnemyFocus();

}  // namespace galactic
