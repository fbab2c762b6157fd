#pragma once
// The player's backup on the game server, apart from the screen: what a
// backup holds, its file name, the two requests, and the restore's checks and
// migrations as plain functions of the records.
//
// The backup's name carries the password, as the server's protocol needs;
// nothing here logs a name, a path or a body.
#include <optional>
#include <string>

#include "frame/file.h"

namespace meta {

using frame::Table;

// "<name>~<password>.json"; "" when either is empty or breaks the name rule.
std::string backupFileName(const std::string& name, const std::string& password);

// Why the record's name and password cannot name a backup: one is empty, or
// holds a character the rule leaves out (a server file name cannot carry
// "/", "%" or "&") or is longer than its limit: the name is the player's
// identity, so it is never cut into another.
enum class CredentialFault { none, missing, name, password };
CredentialFault credentialFault(const std::string& storedName, const std::string& storedPassword);

// The PlayerBackup record: version 1 and copies of the records; upgrades
// left out when no catalogue is held.
Table makeBackup(const Table& settings, const Table& ships, const Table& missions,
                 const std::optional<Table>& upgrades);

// The upload's form body: the Base64 of the file's bytes and the file name,
// each percent-encoded on its own with "~" kept.
std::string backupUploadBody(const std::string& fileBytes, const std::string& fileName);
std::string backupUploadUrl(const std::string& server);
// The download: the file name with its spaces written "%20".
std::string restoreUrl(const std::string& server, const std::string& fileName);

// A backup that passed every check, its parts copied out.
struct PlayerBackup {
  Table settings;
  std::optional<Table> ships, missions, upgrades;
};
// Checks the whole record before anything is replaced: version 1, the
// settings a keyed table, and ships (1 to 20 rows), missions (1 to 76) and
// upgrades (1 to the most rows the catalogue's growth makes), where
// present, lists of rows. Nothing when it fails.
std::optional<PlayerBackup> checkBackup(const Table& t);

// The restore's own fleet for a backup without ships (15 rows).
Table restoreDefaultFleet();

// The records a restore writes, migrated.
struct RestoredRecords {
  Table settings, ships;
  std::optional<Table> missions;  // none: ms.json stays as it is
  std::optional<Table> upgrades;  // none: ug.json stays as it is
};
// Brings a checked backup up to date: the version-2 keys, the default fleet,
// the hub load's row repair and top-up of a short fleet (once, here, so the
// next hub load adds no row), the fleet's renames and five new ships, the
// catalogue's growth, the
// mission list's growth, the faction step below level 7. A name or password
// that breaks the name rule is emptied, so it never names a file or goes out
// in a request.
RestoredRecords migrateBackup(const PlayerBackup& b);

// Standard Base64 (with "+", "/" and "=") and back; nothing when the text is
// not Base64.
std::string base64Encode(const std::string& bytes);
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace meta
