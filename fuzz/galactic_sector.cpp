// A saved galactic sector as it decodes. Whatever the file held, what the
// restore receives stays on the map and on the sprite sheets, every figure
// is finite, no more asteroids come back than a sector keeps, and writing
// what was read and reading it again gives the same record.
#include <cmath>

#include "fuzz/support.h"
#include "galactic/save/sector_save.h"

namespace {

using galactic::SectorSave;

bool onMap(double v) { return std::isfinite(v) && v >= 0 && v <= 64000; }

void expectSound(const SectorSave& s) {
  for (double v : {s.totalenemy, s.energy, s.shields, s.shiphull})
    if (!std::isfinite(v)) fuzz::fail("a ship figure that is not finite");
  if (s.playerx.has_value() != s.playery.has_value()) fuzz::fail("half a saved position");
  if (s.playerx && (!onMap(*s.playerx) || !onMap(*s.playery))) fuzz::fail("a saved position off the map");
  if (s.damage.size() != 10) fuzz::fail("a damage list that is not ten long");
  for (double d : s.damage)
    if (!std::isfinite(d)) fuzz::fail("a damage value that is not finite");
  for (auto& e : s.enemy) {
    if (e.kind != "enemy" && e.kind != "platform" && e.kind != "turret") fuzz::fail("an unknown kind restored");
    if (!onMap(e.x) || !onMap(e.y) || e.frame < 1 || e.frame > 64) fuzz::fail("a ship off the map or the sheet");
    if (e.friendly < 0 || e.friendly > 4 || e.planetID < 0) fuzz::fail("an attitude or home out of range");
    for (double v : {e.rotation, e.strength, e.shields, e.firepower, e.xp, e.reward})
      if (!std::isfinite(v)) fuzz::fail("a ship value that is not finite");
  }
  if (s.asteroids.size() > size_t(galactic::MAX_RESTORED_ASTEROIDS)) fuzz::fail("more asteroids than a sector keeps");
  for (auto& a : s.asteroids) {
    if (!onMap(a.x) || !onMap(a.y) || a.frame < 1 || a.frame > 64) fuzz::fail("an asteroid off the map or the sheet");
    if (!(a.metalPercent >= 0 && a.metalPercent <= 100)) fuzz::fail("a metal share outside 0..100");
    for (double v : {a.rotation, a.strength, a.width})
      if (!std::isfinite(v)) fuzz::fail("an asteroid value that is not finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  frame::Table t = frame::Table::parse(fuzz::text(data, size), nullptr, false);
  if (t.is_discarded()) return 0;
  auto s = galactic::readSectorSave(t);
  if (!s) {
    if (t.is_object()) fuzz::fail("a keyed record refused");
    return 0;
  }
  expectSound(*s);
  frame::Table written = galactic::toTable(*s);
  auto again = galactic::readSectorSave(frame::Table::parse(written.dump()));
  if (!again || galactic::toTable(*again) != written) fuzz::fail("a record read back differs from what was written");
  return 0;
}
