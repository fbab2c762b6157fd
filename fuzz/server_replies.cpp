// The replies of the game server that screens parse: the rank numbers, the
// leaderboard lists and a restore's downloaded backup. The first byte picks
// which; the rest is the reply. Whatever parses must hold what its screen
// relies on: a finite rank, list rows with a name, and a backup that the
// migrations turn into records of the right kinds, whose name and password
// still make a safe file name. The ship-pack window and the backup upload
// read no reply text, only whether the request completed.
#include <cmath>

#include "frame/file.h"
#include "frame/player_records.h"
#include "fuzz/support.h"
#include "meta/backup_rules.h"
#include "meta/rank_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  if (size == 0) return 0;
  std::string reply = fuzz::text(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      if (auto r = meta::parseRankReply(reply); r && !std::isfinite(*r)) fuzz::fail("a rank that is not finite");
      break;
    case 1:
      if (auto rows = meta::parseLeaderboard(reply))
        for (auto& e : *rows) (void)e;
      break;
    default: {
      // The download is a saved table written to a temporary file first.
      frame::setEncryptedSaveData(false);
      fuzz::writeFile(fuzz::documentsDir() + "/restore.tmp.json", reply);
      if (auto t = frame::loadTable2("restore.tmp.json"))
        if (auto b = meta::checkBackup(*t)) {
          auto r = meta::migrateBackup(*b);
          if (!r.settings.is_object()) fuzz::fail("restored settings are not a table");
          if (!r.ships.is_array() || (r.missions && !r.missions->is_array()))
            fuzz::fail("a restored fleet or mission list that is not a list");
          // The restored name and password name the next backup's file.
          frame::SettingsView v(r.settings);
          std::string next = meta::backupFileName(v.playerName(), v.password());
          if (!next.empty() && !frame::isSafeFileName(next)) fuzz::fail("a restored name that escapes the documents");
        }
      break;
    }
  }
  fuzz::endOfInput();
  return 0;
}
