// One player record of a fresh documents folder holds the input; the hub
// load runs over it. The first line of the input names the record ("sh.json"
// and so on; anything else means the settings), the rest is its plain JSON
// (the cipher has its own target). Whatever the record held, the load ends
// with every row in shape, the fleet and mission list grown, finite
// currencies and a current ship in 1..20.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "fuzz/support.h"

namespace {

using frame::Table;

// The mission list grows by whole blocks from its row count, so 50 or 51
// rows end two or one short of 76.
void expectShaped(const Table& list, int least, int rows, bool (*hasShape)(const Table&), const char* what) {
  if (!list.is_array() || list.size() < size_t(least)) fuzz::fail(std::string(what) + " is short after a hub load");
  for (int i = 1; i <= std::min(rows, int(list.size())); ++i)
    if (!hasShape(list[size_t(i - 1)])) fuzz::fail(std::string(what) + " keeps a malformed row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  frame::initStorage();
  frame::setEncryptedSaveData(false);
  frame::resetApp();
  std::error_code ec;
  std::filesystem::remove_all(fuzz::documentsDir(), ec);
  std::filesystem::create_directories(fuzz::documentsDir());

  std::string in = fuzz::text(data, size);
  size_t eol = in.find('\n');
  std::string name = eol == std::string::npos ? "" : in.substr(0, eol);
  const char* records[] = {frame::files::MISSIONS, frame::files::FLEET, frame::files::GALACTIC_FLEET,
                           frame::files::CARGO, frame::files::SETTINGS};
  const char* file = frame::files::SETTINGS;
  for (const char* r : records)
    if (name == r) file = r;
  fuzz::writeFile(fuzz::documentsDir() + "/" + file, eol == std::string::npos ? in : in.substr(eol + 1));

  frame::hubLoad();
  auto& a = frame::app();
  expectShaped(a.myMissions, frame::MISSION_COUNT - 2, frame::MISSION_COUNT, frame::missionRowHasShape, "the mission list");
  expectShaped(a.myShips, frame::FLEET_COUNT, frame::FLEET_COUNT, frame::fleetRowHasShape, "the fleet");
  expectShaped(a.myGShips, 0, frame::GALACTIC_COUNT, frame::galacticRowHasShape, "the galactic fleet");
  if (!a.mySettings.is_object() || !a.myCargo.is_array()) fuzz::fail("a record of the wrong kind after a hub load");
  if (a.shipselect < 1 || a.shipselect > frame::FLEET_COUNT) fuzz::fail("current ship outside 1..20");
  for (const char* k : {"credits", "crystals", "prestige"})
    if (frame::hasKey(a.mySettings, k) && !std::isfinite(frame::numKey(a.mySettings, k, NAN)))
      fuzz::fail(std::string(k) + " is not a finite number after a hub load");
  if (frame::numKey(a.mySettings, "upgradelevel") < frame::SCHEMA_LEVEL) fuzz::fail("the schema steps did not finish");

  frame::setEncryptedSaveData(true);
  frame::resetApp();
  fuzz::endOfInput();
  return 0;
}
