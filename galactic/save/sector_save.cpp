#include "galactic/save/sector_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace galactic {

namespace {

using frame::Table;

// A whole number written without a fraction keeps the file tidy.
Table num(double v) {
  if (v == std::floor(v) && std::abs(v) < 9e15) return Table(int64_t(v));
  return Table(v);
}

// A figure the record does not read back: any usable number, else 0.
double looseNumber(const Table& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  return std::isfinite(d) && std::abs(d) <= SAVED_NUMBER_LIMIT ? d : 0;
}

// Reads one record, stopping at the first damage it meets.
class Reader {
public:
  std::string damage;

  bool damaged() const { return !damage.empty(); }

  // A number as the record must hold it: finite and within the limit.
  double number(const Table& v, const std::string& what) {
    if (!v.is_number()) return fail(what + " is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > SAVED_NUMBER_LIMIT) return fail(what + " is out of range");
    return d;
  }
  // As number, but a missing value (null) reads as `missing`.
  double numberOr(const Table& v, double missing, const std::string& what) {
    return v.is_null() ? missing : number(v, what);
  }
  double figure(const Table& v, const std::string& what) {
    return std::clamp(number(v, what), 0.0, MAX_SHIP_FIGURE);
  }
  double onMap(const Table& v, const std::string& what) { return std::clamp(number(v, what), 0.0, 64000.0); }
  int frame(const Table& v, const std::string& what) { return int(std::clamp(number(v, what), 1.0, 64.0)); }

  // A list of groups: only numbers, texts and missing values, however it
  // ends; a list, table or truth value anywhere in it is damage. Null when
  // damaged, and before its values are looked at when it holds more than
  // `maxGroups` whole groups.
  const Table* flatList(const Table& t, const char* key, size_t group, size_t maxGroups) {
    std::string name = std::string("\"") + key + "\"";
    auto it = t.find(key);
    if (it == t.end() || !it->is_array()) return fail(name + " is not a list"), nullptr;
    if (it->size() / group > maxGroups)
      return fail(name + " holds more than " + std::to_string(maxGroups) + " groups"), nullptr;
    for (auto& v : *it)
      if (!v.is_number() && !v.is_string() && !v.is_null())
        return fail(name + " holds a value that is neither number nor text"), nullptr;
    return &*it;
  }

  // Nothing for a group of a kind the restore does not know.
  std::optional<SavedShip> ship(const Table& list, size_t i) {
    auto f = [&](int n) -> const Table& { return list[i + size_t(n - 1)]; };
    std::string at = "enemy group " + std::to_string(i / ENEMY_GROUP + 1) + " value ";
    auto what = [&](int n) { return at + std::to_string(n); };
    if (!f(1).is_string()) return fail(what(1) + " is not a kind"), std::nullopt;
    SavedShip s;
    s.kind = f(1).get<std::string>();
    if (s.kind != "enemy" && s.kind != "platform" && s.kind != "turret") return std::nullopt;
    s.x = onMap(f(2), what(2));
    s.y = onMap(f(3), what(3));
    s.frame = frame(f(4), what(4));
    s.rotation = reducedDegrees(number(f(5), what(5)));
    // Written as 0 when a ship has none; a mark no mission could have reads as none.
    double mission = numberOr(f(6), 0, what(6));
    s.inMission = std::abs(mission) < 1e6 ? int(mission) : 0;
    s.strength = figure(f(7), what(7));
    s.shields = figure(f(8), what(8));
    s.firepower = figure(f(9), what(9));
    static const char* const WORDS[] = {"agressive", "normal", "chicken", "training", "return to base"};
    if (s.kind == "enemy") {
      s.agression = "normal";
      if (f(10).is_string())
        for (const char* w : WORDS)
          if (f(10).get<std::string>() == w) s.agression = w;
    }
    s.xp = figure(f(11), what(11));
    s.reward = figure(f(12), what(12));
    s.friendly = int(std::clamp(numberOr(f(13), 1, what(13)), 0.0, 4.0));
    double home = f(14).is_string() && f(14).get<std::string>() == "enemy" ? 0 : numberOr(f(14), 0, what(14));
    // The restore accepts only a slot of the sector's own places.
    s.planetID = home >= 1 && home == std::floor(home) ? int(home) : 0;
    if (damaged()) return std::nullopt;
    return s;
  }

  std::optional<SavedAsteroid> asteroid(const Table& list, size_t i) {
    auto f = [&](int n) -> const Table& { return list[i + size_t(n - 1)]; };
    std::string at = "asteroid group " + std::to_string(i / ASTEROID_GROUP + 1) + " value ";
    auto what = [&](int n) { return at + std::to_string(n); };
    if (!f(1).is_string()) return fail(what(1) + " is not a kind"), std::nullopt;
    if (f(1).get<std::string>() != "asteroid") return std::nullopt;
    SavedAsteroid a;
    a.x = onMap(f(2), what(2));
    a.y = onMap(f(3), what(3));
    a.frame = frame(f(4), what(4));
    a.rotation = reducedDegrees(number(f(5), what(5)));
    a.metalPercent = std::clamp(number(f(6), what(6)), 0.0, 100.0);
    a.strength = figure(f(7), what(7));
    a.width = number(f(8), what(8));
    if (f(9).is_string()) a.name = f(9).get<std::string>();
    if (damaged()) return std::nullopt;
    return a;
  }

private:
  double fail(const std::string& why) {
    if (damage.empty()) damage = why;
    return 0;
  }
};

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

double reducedDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360;
  // A tiny negative angle rounds up to a full turn.
  return r >= 360 ? 0 : r;
}

SectorRead readSectorRecord(const Table& t) {
  if (!t.is_object()) return {std::nullopt, "the record is not a keyed table"};
  Reader in;
  SectorSave s;
  for (auto& [key, member] : FIGURES)
    if (auto it = t.find(key); it != t.end()) s.*member = looseNumber(*it);
  for (auto& [key, member] : POSITION)
    if (auto it = t.find(key); it != t.end()) s.*member = in.onMap(*it, std::string("\"") + key + "\"");
  if (!s.playerx || !s.playery) s.playerx.reset(), s.playery.reset();
  if (auto it = t.find("damage"); it != t.end()) {
    if (!it->is_array()) return {std::nullopt, "\"damage\" is not a list"};
    for (size_t i = 0; i < it->size(); ++i) {
      double v = in.number((*it)[i], "damage value " + std::to_string(i + 1));
      if (i < s.damage.size()) s.damage[i] = v;
    }
  }
  if (const Table* list = in.flatList(t, "enemy", ENEMY_GROUP, MAX_RESTORED_SHIPS)) {
    bool lost = list->size() % ENEMY_GROUP != 0;
    for (size_t i = 0; i + ENEMY_GROUP <= list->size() && !in.damaged(); i += ENEMY_GROUP)
      if (auto o = in.ship(*list, i)) s.enemy.push_back(*o);
      else lost = true;
    // Only a list empty as written says every ship was destroyed; one that
    // lost groups to the tolerances and kept no ship says nothing of the kind.
    bool anyShip = std::any_of(s.enemy.begin(), s.enemy.end(), [](const SavedShip& e) { return e.kind == "enemy"; });
    if (lost && !anyShip && !in.damaged())
      return {std::nullopt, "\"enemy\" lost every ship to an unknown kind or a partial group"};
  }
  // Groups past the 99th are dropped unread, however many there are; a
  // record without the key has no asteroids, which frees nothing.
  const Table* rocks =
      in.damaged() || !t.contains("asteroids") ? nullptr : in.flatList(t, "asteroids", ASTEROID_GROUP, SIZE_MAX);
  for (size_t i = 0; rocks && i + ASTEROID_GROUP <= rocks->size() && s.asteroids.size() < MAX_RESTORED_ASTEROIDS &&
                     !in.damaged();
       i += ASTEROID_GROUP)
    if (auto a = in.asteroid(*rocks, i)) s.asteroids.push_back(*a);
  if (in.damaged()) return {std::nullopt, in.damage};
  return {std::move(s), ""};
}

std::optional<SectorSave> readSectorSave(const Table& t) { return readSectorRecord(t).save; }

}  // namespace galactic
