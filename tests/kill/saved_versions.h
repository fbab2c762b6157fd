#pragma once
// The records the kill test saves, each in numbered versions: the saving
// process writes them one after another, and the test, knowing how far it
// got, tells an old version, a new one and anything else apart. Each file is
// written by the game's own path (the records layer's write, the galactic
// sector's table), at the size a long-played game gives it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/save/sector_save.h"
#include "galactic/windows/trade_rules.h"

namespace killtest {

constexpr int SAVED_SECTOR = 7;

inline const std::vector<std::string>& savedFiles() {
  static const std::vector<std::string> f = {frame::files::SETTINGS,       frame::files::FLEET,
                                             frame::files::MISSIONS,       frame::files::GALACTIC_FLEET,
                                             frame::files::CARGO,          galactic::sectorFileName(SAVED_SECTOR)};
  return f;
}

inline frame::Table sectorVersion(int64_t v) {
  galactic::SectorSave s;
  s.totalenemy = double(v);
  s.energy = 1800;
  s.shields = 950.5;
  s.shiphull = 400;
  s.playerx = 31000;
  s.playery = 12000.25;
  for (int i = 0; i < 40; ++i) {
    galactic::SavedShip e;
    e.kind = i % 5 == 0 ? "turret" : "enemy";
    e.x = 1000 + 700 * i;
    e.y = 64000 - 900 * i;
    e.strength = 300 + i;
    e.agression = e.kind == "enemy" ? "normal" : "";
    e.planetID = i % 3;
    s.enemy.push_back(e);
  }
  for (int i = 0; i < galactic::MAX_RESTORED_ASTEROIDS; ++i) {
    galactic::SavedAsteroid a;
    a.x = 200 + 300 * i;
    a.y = 500 + 250 * i;
    a.strength = 40;
    a.metalPercent = i % 100;
    s.asteroids.push_back(a);
  }
  return galactic::toTable(s);
}

// Version v of a file; the version stands in one field of the first row
// (or the settings' credits), the rest is as the game first writes it.
inline frame::Table versionOf(const std::string& file, int64_t v) {
  using frame::Table;
  Table t = Table::array();
  auto val = frame::numberValue(double(v));
  if (file == frame::files::SETTINGS) {
    t = frame::freshSettings();
    frame::addVersion2Keys(t);
    t["credits"] = val;
  } else if (file == frame::files::FLEET) {
    for (int k = 1; k <= frame::FLEET_FIRST_WRITTEN; ++k) t.push_back(frame::defaultFleetRow(k));
    frame::setField(t[0], frame::ship::PRICE, val);
  } else if (file == frame::files::MISSIONS) {
    for (int i = 1; i <= frame::MISSION_COUNT; ++i) t.push_back(frame::defaultMissionRow(i));
    frame::setField(t[0], frame::mission::REWARD, val);
  } else if (file == frame::files::GALACTIC_FLEET) {
    for (int i = 1; i <= frame::GALACTIC_COUNT; ++i) t.push_back(frame::defaultGalacticRow(i));
    frame::setField(t[0], frame::gship::PRICE, val);
  } else if (file == frame::files::CARGO) {
    t.push_back(galactic::makeLot(1, "Water", 12, double(v)));
    for (int c = 2; c <= 20; ++c) t.push_back(galactic::makeLot(c, "Lot " + std::to_string(c), 10 + c, c));
  } else {
    t = sectorVersion(v);
  }
  return t;
}

// The version a loaded file holds, when it is exactly one of them.
inline std::optional<int64_t> versionIn(const std::string& file, const frame::Table& t) {
  double v = 0;
  if (file == frame::files::SETTINGS) v = frame::checkedNumber(t, "credits", -1, 0, 1e15);
  else if (file == frame::files::FLEET) v = frame::numField(t.is_array() && !t.empty() ? t[0] : t, frame::ship::PRICE, -1);
  else if (file == frame::files::MISSIONS) v = frame::numField(t.is_array() && !t.empty() ? t[0] : t, frame::mission::REWARD, -1);
  else if (file == frame::files::GALACTIC_FLEET) v = frame::numField(t.is_array() && !t.empty() ? t[0] : t, frame::gship::PRICE, -1);
  else if (file == frame::files::CARGO) v = frame::numField(t.is_array() && !t.empty() ? t[0] : t, 5, -1);
  else v = frame::checkedNumber(t, "totalenemy", -1, 0, 1e15);
  if (v < 0 || t != versionOf(file, int64_t(v))) return std::nullopt;
  return int64_t(v);
}

inline bool saveVersion(const std::string& file, int64_t v) {
  frame::Table t = versionOf(file, v);
  if (file == frame::files::SETTINGS) return frame::PlayerRecords::write(frame::Record::settings, t);
  if (file == frame::files::FLEET) return frame::PlayerRecords::write(frame::Record::fleet, t);
  if (file == frame::files::MISSIONS) return frame::PlayerRecords::write(frame::Record::missions, t);
  if (file == frame::files::GALACTIC_FLEET) return frame::PlayerRecords::write(frame::Record::galacticFleet, t);
  if (file == frame::files::CARGO) return frame::PlayerRecords::write(frame::Record::cargo, t);
  return frame::saveTable2(t, file);
}

}  // namespace killtest
