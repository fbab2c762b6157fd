#include "galactic/save/sector_save.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace galactic {

namespace {

using frame::Table;

std::optional<double> number(const Table& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// A whole number written without a fraction keeps the file tidy.
Table num(double v) {
  if (v == std::floor(v) && std::abs(v) < 9e15) return Table(int64_t(v));
  return Table(v);
}

int frameOf(const Table& v) { return int(std::clamp(number(v).value_or(1), 1.0, 64.0)); }

std::optional<SavedShip> readShip(const Table& list, size_t i) {
  auto f = [&](int n) -> const Table& { return list[i + size_t(n - 1)]; };
  if (!f(1).is_string()) return std::nullopt;
  SavedShip s;
  s.kind = f(1).get<std::string>();
  if (s.kind != "enemy" && s.kind != "platform" && s.kind != "turret") return std::nullopt;
  auto x = number(f(2)), y = number(f(3)), strength = number(f(7));
  if (!x || !y || !strength) return std::nullopt;
  s.x = std::clamp(*x, 0.0, 64000.0);
  s.y = std::clamp(*y, 0.0, 64000.0);
  s.frame = frameOf(f(4));
  s.rotation = number(f(5)).value_or(0);
  // A mission number outside what an int holds would be undefined to convert.
  auto mission = number(f(6));
  s.inMission = mission && std::abs(*mission) < 1e6 ? int(*mission) : 0;
  s.strength = *strength;
  s.shields = number(f(8)).value_or(0);
  s.firepower = number(f(9)).value_or(0);
  static const char* const WORDS[] = {"agressive", "normal", "chicken", "training", "return to base"};
  if (s.kind == "enemy") {
    s.agression = "normal";
    if (f(10).is_string())
      for (const char* w : WORDS)
        if (f(10).get<std::string>() == w) s.agression = w;
  }
  s.xp = number(f(11)).value_or(0);
  s.reward = number(f(12)).value_or(0);
  auto att = number(f(13));
  s.friendly = att && *att >= 0 && *att <= 4 ? int(*att) : 1;
  auto home = number(f(14));
  s.planetID = home && *home >= 1 && *home == std::floor(*home) && *home < 1e6 ? int(*home) : 0;
  return s;
}

std::optional<SavedAsteroid> readAsteroid(const Table& list, size_t i) {
  auto f = [&](int n) -> const Table& { return list[i + size_t(n - 1)]; };
  if (!f(1).is_string() || f(1).get<std::string>() != "asteroid") return std::nullopt;
  auto x = number(f(2)), y = number(f(3)), strength = number(f(7));
  if (!x || !y || !strength) return std::nullopt;
  SavedAsteroid a;
  a.x = std::clamp(*x, 0.0, 64000.0);
  a.y = std::clamp(*y, 0.0, 64000.0);
  a.frame = frameOf(f(4));
  a.rotation = number(f(5)).value_or(0);
  a.metalPercent = std::clamp(number(f(6)).value_or(0), 0.0, 100.0);
  a.strength = *strength;
  a.width = number(f(8)).value_or(0);
  if (f(9).is_string()) a.name = f(9).get<std::string>();
  return a;
}

// The record's plain figures, one table for writing and reading.
const std::pair<const char*, double SectorSave::*> FIGURES[] = {
    {"totalenemy", &SectorSave::totalenemy}, {"energy", &SectorSave::energy},
    {"shields", &SectorSave::shields},       {"shiphull", &SectorSave::shiphull}};
const std::pair<const char*, std::optional<double> SectorSave::*> POSITION[] = {{"playerx", &SectorSave::playerx},
                                                                               {"playery", &SectorSave::playery}};

}  // namespace

std::string sectorFileName(int sector) { return std::to_string(sector) + ".json"; }

Table toTable(const SectorSave& s) {
  Table t = Table::object();
  for (auto& [key, member] : FIGURES) t[key] = num(s.*member);
  for (auto& [key, member] : POSITION) t[key] = num((s.*member).value_or(0));
  Table d = Table::array();
  for (double v : s.damage) d.push_back(num(v));
  t["damage"] = d;
  Table e = Table::array();
  for (auto& o : s.enemy) {
    e.push_back(o.kind);
    e.push_back(num(o.x));
    e.push_back(num(o.y));
    e.push_back(o.frame);
    e.push_back(num(o.rotation));
    e.push_back(o.inMission);
    e.push_back(num(o.strength));
    e.push_back(num(o.shields));
    e.push_back(num(o.firepower));
    if (o.kind == "enemy") e.push_back(o.agression);
    else e.push_back(0);
    e.push_back(num(o.xp));
    e.push_back(num(o.reward));
    e.push_back(o.friendly);
    e.push_back(o.planetID);
  }
  t["enemy"] = e;
  Table a = Table::array();
  for (auto& o : s.asteroids) {
    a.push_back("asteroid");
    a.push_back(num(o.x));
    a.push_back(num(o.y));
    a.push_back(o.frame);
    a.push_back(num(o.rotation));
    a.push_back(num(o.metalPercent));
    a.push_back(num(o.strength));
    a.push_back(num(o.width));
    a.push_back(o.name);
  }
  t["asteroids"] = a;
  return t;
}

std::optional<SectorSave> readSectorSave(const Table& t) {
  if (!t.is_object()) return std::nullopt;
  SectorSave s;
  auto get = [&](const char* k) -> std::optional<double> {
    auto it = t.find(k);
    return it == t.end() ? std::nullopt : number(*it);
  };
  for (auto& [key, member] : FIGURES) s.*member = get(key).value_or(0);
  for (auto& [key, member] : POSITION)
    if (auto v = get(key)) s.*member = std::clamp(*v, 0.0, 64000.0);
  if (!s.playerx || !s.playery) s.playerx.reset(), s.playery.reset();
  if (auto it = t.find("damage"); it != t.end() && it->is_array())
    for (size_t i = 0; i < 10 && i < it->size(); ++i) s.damage[i] = number((*it)[i]).value_or(0);
  if (auto it = t.find("enemy"); it != t.end() && it->is_array())
    for (size_t i = 0; i + ENEMY_GROUP <= it->size(); i += ENEMY_GROUP)
      if (auto o = readShip(*it, i)) s.enemy.push_back(*o);
  if (auto it = t.find("asteroids"); it != t.end() && it->is_array())
    for (size_t i = 0; i + ASTEROID_GROUP <= it->size() && s.asteroids.size() < MAX_RESTORED_ASTEROIDS;
         i += ASTEROID_GROUP)
      if (auto a = readAsteroid(*it, i)) s.asteroids.push_back(*a);
  return s;
}

}  // namespace galactic
