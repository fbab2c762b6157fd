// The sector's saved game as it decodes, for a mission picked by the
// input's first byte: whether it is offered, and the values its fields would
// take. An offered record holds no more objects than the mission places, and
// restoring its fields never converts a number its member cannot hold.
#include "frame/app_state.h"
#include "frame/records.h"
#include "fuzz/support.h"
#include "sector/save/fields.h"
#include "sector/save/savedgame.h"
#include "sector/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::useHeadlessRuntime();
  auto& a = frame::app();
  if (a.myMissions.size() != size_t(frame::MISSION_COUNT)) {
    a.myMissions = frame::Table::array();
    for (int i = 1; i <= frame::MISSION_COUNT; ++i) a.myMissions.push_back(frame::defaultMissionRow(i));
  }
  a.missionselect = 1 + data[0] % frame::MISSION_COUNT;
  frame::Table t = frame::Table::parse(fuzz::text(data + 1, size - 1), nullptr, false);
  if (t.is_discarded()) return 0;

  if (sector::saveRecordUsable(t)) {
    const frame::Table& row = frame::rowAt(a.myMissions, a.missionselect);
    double most = 1;  // the behemoth
    for (int f = frame::mission::STARBASES; f <= frame::mission::CLOAKED; ++f) most += frame::numField(row, f);
    if (double(t["sprites"].size() / 4) > most) fuzz::fail("an offered saved game holds more objects than placed");
    sector::SectorState s;
    sector::readFields(t, s, sector::RESTORED);
  }
  fuzz::endOfInput();
  return 0;
}
