#pragma once
// Backup and restore of the player's sector progress on the game server,
// from the settings screen. The backup's file name and the requests carry
// the password, as the server needs; the local copy is a temporary file
// deleted as soon as it has been sent or read, and nothing is logged.
//
// A backup always carries the stored catalogue "ug.json" when it exists,
// though the shop may not have been opened in this run: the shop saves at
// every change, so the stored copy holds the levels bought in earlier runs,
// and leaving it out would lose them at the next restore.
//
// A restore accepts every catalogue the catalogue's growth makes (old ones
// grow past 200 rows) and runs the hub load's row steps on a short fleet,
// so the hub load after it changes no row count.
#include <string>

#include "meta/backup_rules.h"

namespace meta {

void backupPlayer();
void restorePlayer();
// Replaces and migrates the records with a checked backup, then shows the
// restored values on the settings screen. All or nothing: when one record
// cannot be written, every file and every held record stays as it was and
// the screen says the restore was not saved.
void restorePlayerData(const PlayerBackup& b);

// The documents-folder names of the local copies.
inline constexpr char BACKUP_UPLOAD_FILE[] = "backup-upload.tmp";
std::string restoreDownloadFile(int n);
// Removes copies a run that ended mid-transfer left behind. A transfer still
// under way is unharmed: its listener removes its own file when it ends.
void removeStaleBackupCopies();

}  // namespace meta
