// A saved galactic sector, "1.json", as galactic play loads it. The record
// is either refused as damaged, in which case the file is set aside and the
// sector is built as if there were no record, or it restores: what the
// restore receives stays on the map and the sprite sheets with finite
// figures in their ranges, writing what was read and reading it again gives
// the same record, and the objects built from it in a headless sector sit on
// the map and go through the physics without fault. A list that lost a
// group to the tolerances restores only while an enemy ship is left in it;
// a damaged record never frees the sector nor pays; and no text on the
// screen is longer than the engine draws. The input is plain JSON (the
// cipher has its own target).
#include <cmath>
#include <filesystem>

#include "engine/display.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "fuzz/support.h"
#include "galactic/gstartup.h"
#include "galactic/save/sector_save.h"
#include "galactic/session.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/world/upkeep.h"

namespace {

using galactic::SectorSave;
namespace fs = std::filesystem;

bool onMap(double v) { return std::isfinite(v) && v >= 0 && v <= 64000; }

void expectSound(const SectorSave& s) {
  for (double v : {s.totalenemy, s.energy, s.shields, s.shiphull})
    if (!std::isfinite(v)) fuzz::fail("a ship figure that is not finite");
  if (s.playerx.has_value() != s.playery.has_value()) fuzz::fail("half a saved position");
  if (s.playerx && (!onMap(*s.playerx) || !onMap(*s.playery))) fuzz::fail("a saved position off the map");
  if (s.damage.size() != 10) fuzz::fail("a damage list that is not ten long");
  for (double d : s.damage)
    if (!std::isfinite(d)) fuzz::fail("a damage value that is not finite");
  if (s.enemy.size() > size_t(galactic::MAX_RESTORED_SHIPS)) fuzz::fail("more ships than a record may hold");
  for (auto& e : s.enemy) {
    if (e.kind != "enemy" && e.kind != "platform" && e.kind != "turret") fuzz::fail("an unknown kind restored");
    if (!onMap(e.x) || !onMap(e.y) || e.frame < 1 || e.frame > 64) fuzz::fail("a ship off the map or the sheet");
    if (e.friendly < 0 || e.friendly > 4 || e.planetID < 0) fuzz::fail("an attitude or home out of range");
    if (!(e.rotation >= 0 && e.rotation < 360)) fuzz::fail("a rotation outside 0..360");
    for (double v : {e.strength, e.shields, e.firepower, e.xp, e.reward})
      if (!(v >= 0 && v <= galactic::MAX_SHIP_FIGURE)) fuzz::fail("a ship figure outside its range");
  }
  if (s.asteroids.size() > size_t(galactic::MAX_RESTORED_ASTEROIDS)) fuzz::fail("more asteroids than a sector keeps");
  for (auto& a : s.asteroids) {
    if (!onMap(a.x) || !onMap(a.y) || a.frame < 1 || a.frame > 64) fuzz::fail("an asteroid off the map or the sheet");
    if (!(a.metalPercent >= 0 && a.metalPercent <= 100)) fuzz::fail("a metal share outside 0..100");
    if (!(a.rotation >= 0 && a.rotation < 360)) fuzz::fail("an asteroid's rotation outside 0..360");
    for (double v : {a.strength, a.width})
      if (!std::isfinite(v)) fuzz::fail("an asteroid value that is not finite");
  }
}

// Galactic play entered once for the whole run, over the shipped tables and
// map; the pictures and sounds are not needed without a window.
bool enterPlay() {
  fuzz::useShippedAssetsInEnglish();
  frame::setRankTitles();
  frame::registerFrameScenes();
  galactic::registerGalacticScenes();
  frame::hubLoad();
  eng::gotoScene("gstartup", {"fade", 1});
  for (int i = 0; i < 3; ++i) eng::rt().stepFrame();
  return galactic::hasSession();
}

void expectPlaced(const galactic::ObjList& list, const char* what) {
  for (auto& o : list) {
    if (!o || !o->sprite || !o->alive()) continue;
    auto p = o->sprite->position();
    if (!p) continue;
    if (!onMap(p->x) || !onMap(p->y)) fuzz::fail(std::string(what) + " placed off the map");
    if (!std::isfinite(o->sprite->rotation)) fuzz::fail(std::string(what) + " with a rotation that is not finite");
  }
}

void expectBuilt(const std::optional<SectorSave>& save) {
  auto& s = galactic::session().sector;
  std::string file = eng::documentPath(galactic::sectorFileName(1));
  if (save) {
    size_t restored = 0;
    for (auto& o : s.enemy)
      if (o && (o->type == galactic::Kind::enemy || o->type == galactic::Kind::platform ||
                o->type == galactic::Kind::turret))
        ++restored;
    if (restored != save->enemy.size()) fuzz::fail("the sector holds other ships than its record");
    if (s.asteroids.size() != save->asteroids.size()) fuzz::fail("the sector holds other asteroids than its record");
    if (fs::exists(file + ".bad")) fuzz::fail("a record that restored was set aside");
  } else if (!fs::exists(file + ".bad") || fs::exists(file)) {
    fuzz::fail("a damaged record was not set aside");
  }
  expectPlaced(s.enemy, "a ship");
  expectPlaced(s.asteroids, "an asteroid");
}

// Whether the record's enemy list, as written, lost a group to the
// tolerances: a trailing part, or a whole group of a kind not restored.
bool lostGroups(const frame::Table& t) {
  auto it = t.find("enemy");
  if (it == t.end() || !it->is_array()) return false;
  if (it->size() % galactic::ENEMY_GROUP != 0) return true;
  for (size_t i = 0; i < it->size(); i += galactic::ENEMY_GROUP) {
    const auto& k = (*it)[i];
    if (k.is_string() && k != "enemy" && k != "platform" && k != "turret") return true;
  }
  return false;
}

void expectShortTexts(const eng::DisplayObject& o) {
  if (auto* t = dynamic_cast<const eng::Text*>(&o); t && t->isVisible && t->text.size() > eng::MAX_DRAWN_TEXT_BYTES)
    fuzz::fail("a text longer than any screen shows is on the screen");
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) expectShortTexts(*c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = enterPlay();
  if (!ready) fuzz::fail("galactic play did not start");
  std::string text = fuzz::text(data, size);
  frame::Table t = frame::Table::parse(text, nullptr, false);
  if (t.is_discarded()) return 0;
  // A key written twice is damage, whatever the parser would keep of it.
  auto read = frame::parseRecord(text) ? galactic::readSectorRecord(t) : galactic::SectorRead{std::nullopt, "twice"};
  if (read.save.has_value() == !read.damage.empty()) fuzz::fail("a record both read and damaged, or neither");
  if (read.save) {
    expectSound(*read.save);
    bool anyShip = false;
    for (auto& e : read.save->enemy) anyShip = anyShip || e.kind == "enemy";
    if (lostGroups(t) && !anyShip) fuzz::fail("a list that lost groups and kept no ship restored");
    frame::Table written = galactic::toTable(*read.save);
    auto again = galactic::readSectorSave(frame::Table::parse(written.dump()));
    if (!again || galactic::toTable(*again) != written) fuzz::fail("a record read back differs from what was written");
  }
  // The sector's load reads the file itself; a damaged one it sets aside.
  std::string file = eng::documentPath(galactic::sectorFileName(1));
  std::error_code ec;
  fs::remove(file + ".bad", ec);
  fuzz::writeFile(file, text);
  frame::SettingsKeys keys(frame::app().mySettings);
  keys.setPerObject("unlockedSystems", 1, 0);
  keys.setCredits(5000);
  keys.setPrestige(100);
  galactic::warpToNewSector(1);
  expectBuilt(read.save);
  // The liberation's own test, run at once rather than when the frame loop comes to it.
  galactic::liberationStep();
  if (!read.save && (keys.perObject("unlockedSystems", 1) != 0 || keys.credits() != 5000 || keys.prestige() != 100))
    fuzz::fail("a damaged record freed the sector or paid");
  // Two frames of play put every body through the physics.
  for (int i = 0; i < 2; ++i) eng::rt().stepFrame();
  expectShortTexts(eng::rt().stage());
  fuzz::endOfInput();
  return 0;
}
