/*
 * Turns the JSON text of the galaxy's tables into typed rows and hands them on as one shared,
 * immutable GalaxyContent. Each table name leads to a text, the text to a parsed document, and
 * readRows then checks each row against a layout before a lambda copies its fields into the
 * matching row type. Field numbers tie the layouts to the lambdas, so the two must change
 * together. Faults from every stage collect in one list while reading goes on, and content is
 * built only if that list stays empty.
 */
#include "galactic/content/content_loader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage.h"

namespace galactic {

namespace {

using json = nlohmann::json;

// classOrText is for a column that holds either a whole number or a string; the code that copies
// the row must ask isText before it picks an accessor.
enum class F { integer, number, text, boolean, classOrText };

// A layout is a vector of these in file order, so a Field's place in the vector is its column
// number less one.
struct Field {
  const char* name;
  F type;
};

// A row's fields as the loader reads them: field n is row[n - 1].
class RowReader {
public:
  // Keeps references to the row and to the problem list, so a reader must not outlive either.
  // readRows makes a fresh one for each row and drops it at the end of the pass.
  RowReader(std::string table, int row, const json& r, std::vector<Violation>& problems)
      : table_(std::move(table)), row_(row), r_(r), problems_(problems) {}

  // Must return true before any accessor below is used: they index the array without a bounds
  // check and convert without testing the type.
  bool checkShape(const std::vector<Field>& layout) {
    if (!r_.is_array()) return fail(0, "a row must be a list of " + std::to_string(layout.size()) + " fields");
    // The smaller of the two sizes plus one names the first field that is missing or surplus. With
    // 11 fields expected, a row of 9 is reported at field 10 and a row of 13 at field 12. Types
    // are not checked after this, since a lost or added field would shift the columns behind it.
    if (r_.size() != layout.size())
      return fail(int(std::min(r_.size(), layout.size())) + 1, "the row has " + std::to_string(r_.size()) +
                                                             " fields, " + std::to_string(layout.size()) + " expected");
    bool ok = true;
    // checkType stands on the left of && so that it still runs once ok is false; the other way
    // round, a row with three bad fields would report just the first.
    for (size_t i = 0; i < layout.size(); ++i) ok = checkType(int(i + 1), layout[i]) && ok;
    return ok;
  }

  // Goes through double because a whole number may be written as 3 or as 3.0 in the file, and
  // checkType accepts both.
  int integer(int f) const { return int(std::llround(r_[size_t(f - 1)].get<double>())); }
  double number(int f) const { return r_[size_t(f - 1)].get<double>(); }
  std::string text(int f) const { return r_[size_t(f - 1)].get<std::string>(); }
  bool boolean(int f) const { return r_[size_t(f - 1)].get<bool>(); }
  bool isText(int f) const { return r_[size_t(f - 1)].is_string(); }

private:
  bool checkType(int f, const Field& want) {
    const json& v = r_[size_t(f - 1)];
    std::string what = std::string(want.name) + ": ";
    switch (want.type) {
      case F::integer:
        // Tests is_number first, since get<double> on a string would throw. A value equal to its
        // own floor is whole: -2.0 passes, 2.5 does not.
        if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>())
          return fail(f, what + "expected a whole number");
        return true;
      case F::number:
        if (!v.is_number()) return fail(f, what + "expected a number");
        return true;
      case F::text:
        if (!v.is_string()) return fail(f, what + "expected a text");
        return true;
      case F::boolean:
        if (!v.is_boolean()) return fail(f, what + "expected true or false");
        return true;
      case F::classOrText:
        if (v.is_string()) return true;
        if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>())
          return fail(f, what + "expected an enemy class or a radio text");
        return true;
    }
    return true;
  }
  // Always returns false, so a check can record its fault and give its failing result in one
  // return statement.
  bool fail(int field, const std::string& msg) {
    problems_.push_back({table_, row_, field, msg});
    return false;
  }

  std::string table_;
  int row_;
  const json& r_;
  std::vector<Violation>& problems_;
};

// The unused columns are listed, and checked as numbers, because they hold their places: without
// columns 14 to 16, mines would no longer be field 17 for the lambda that reads it.
const std::vector<Field> SECTOR_NAME_FIELDS = {
    {"sector", F::integer}, {"name", F::text}, {"region", F::text}, {"mapX", F::number}, {"mapY", F::number},
    {"tier", F::integer}, {"firstEnemyClass", F::integer}, {"enemies+0", F::integer}, {"enemies+1", F::integer},
    {"enemies+2", F::integer}, {"enemies+3", F::integer}, {"enemies+4", F::integer}, {"enemies+5", F::integer},
    {"unused14", F::number}, {"unused15", F::number}, {"unused16", F::number}, {"mines", F::integer},
    {"unused18", F::number}};
const std::vector<Field> SECTOR_FIELDS = {
    {"sector", F::integer}, {"id", F::integer}, {"cellX", F::number}, {"cellY", F::number}, {"name", F::text},
    {"kind", F::text}, {"alliance", F::text}, {"frame", F::integer}, {"platforms", F::integer},
    {"picture", F::integer}, {"attitude", F::integer}, {"defenders", F::integer}, {"population", F::text},
    {"description", F::text}};
const std::vector<Field> ENEMY_FIELDS = {
    {"name", F::text}, {"family", F::text}, {"firepower", F::number}, {"speed", F::number}, {"unused5", F::number},
    {"unused6", F::number}, {"hull", F::number}, {"shields", F::number}, {"xp", F::number}, {"reward", F::number},
    {"frame", F::integer}};
const std::vector<Field> FIELD_FIELDS = {
    {"sector", F::integer}, {"x", F::number}, {"y", F::number}, {"radius", F::number}, {"x2", F::number},
    {"y2", F::number}, {"shape", F::text}, {"startAngle", F::number}, {"endAngle", F::number},
    {"points", F::integer}, {"perPoint", F::integer}, {"scatter", F::number}, {"content", F::text}};
const std::vector<Field> COMMODITY_FIELDS = {{"number", F::integer}, {"name", F::text}, {"value", F::number}};
const std::vector<Field> BEAM_FIELDS = {
    {"number", F::integer}, {"name", F::text}, {"class", F::integer}, {"icon", F::integer},
    {"shieldDamage", F::number}, {"hullDamage", F::number}, {"range", F::number}, {"rateOfFire", F::number},
    {"energy", F::number}, {"price", F::number}, {"tradeIn", F::number}, {"projectile", F::integer}};
const std::vector<Field> MISSILE_FIELDS = {
    {"number", F::integer}, {"name", F::text}, {"class", F::integer}, {"unused4", F::number}, {"icon", F::integer},
    {"shieldDamage", F::number}, {"hullDamage", F::number}, {"range", F::number}, {"price", F::number},
    {"tradeIn", F::number}, {"frame", F::integer}};
const std::vector<Field> TURRET_FIELDS = {
    {"number", F::integer}, {"name", F::text}, {"class", F::integer}, {"icon", F::integer},
    {"shieldDamage", F::number}, {"hullDamage", F::number}, {"range", F::number}, {"rateOfFire", F::number},
    {"energy", F::number}, {"price", F::number}, {"tradeIn", F::number}};
const std::vector<Field> MISSION_FIELDS = {
    {"always1", F::integer}, {"id", F::integer}, {"reward", F::number}, {"steps", F::integer}, {"type", F::text},
    {"flag", F::boolean}, {"title", F::text}, {"briefing", F::text}, {"success", F::text}};
// Column 9 has two meanings, an enemy class or a radio text, and is the one column in these
// layouts with the classOrText type.
const std::vector<Field> SPAWN_FIELDS = {
    {"mission", F::integer}, {"step", F::integer}, {"label", F::text}, {"kind", F::text}, {"unused5", F::number},
    {"unused6", F::number}, {"radius", F::number}, {"count", F::integer}, {"class", F::classOrText},
    {"frame", F::integer}, {"action", F::text}, {"message", F::text}};
const std::vector<Field> NAME_FIELDS = {{"name", F::text}};

// Builds the 39 columns of a trade row: the id, then one price for each of 38 commodities, so
// commodity k is in field k + 1.
std::vector<Field> tradeFields() {
  static const char* const names[] = {"id", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12",
                                      "c13", "c14", "c15", "c16", "c17", "c18", "c19", "c20", "c21", "c22", "c23",
                                      "c24", "c25", "c26", "c27", "c28", "c29", "c30", "c31", "c32", "c33", "c34",
                                      "c35", "c36", "c37", "c38"};
  std::vector<Field> v;
  // The vector is empty just for the first name, which makes id a whole number and the 38 prices
  // plain numbers.
  for (const char* n : names) v.push_back({n, v.empty() ? F::integer : F::number});
  return v;
}

// A word that matches nothing gives unknown rather than a fault here; the rule checks report it
// later with the word as written. "player" is not in the list because that kind comes from the
// row's name.
ObjectKind kindOf(const std::string& w) {
  static const std::pair<const char*, ObjectKind> kinds[] = {
      {"planet", ObjectKind::planet},     {"base", ObjectKind::base}, {"shipyard", ObjectKind::shipyard},
      {"pirate", ObjectKind::pirate},     {"funbase", ObjectKind::funbase}, {"wormhole", ObjectKind::wormhole},
      {"sun", ObjectKind::sun},           {"ship", ObjectKind::ship}};
  for (auto& [word, kind] : kinds)
    if (w == word) return kind;
  return ObjectKind::unknown;
}

// Runs make(row reader) for every row whose form is right.
template <class Make>
void readRows(const std::string& table, const json& doc, const std::vector<Field>& layout,
              std::vector<Violation>& problems, Make make) {
  // Relies on the caller having proved that "rows" exists and is an array: the const operator[] of
  // this library does not tolerate a missing key.
  const json& rows = doc["rows"];
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(table, int(i + 1), rows[i], problems);
    // A row that fails is left out, and the loop goes on so that faults in later rows are reported
    // in the same run.
    if (r.checkShape(layout)) make(r);
  }
}

}  // namespace

// The order here is the order of reading and so of the reported problems. Each name also needs its
// branch in parseGalaxyContent; a name without one would be read and its rows silently dropped.
const std::vector<std::string>& galaxyTableNames() {
  static const std::vector<std::string> names = {
      "sectorNames", "sectors", "enemyShips", "asteroidFields", "commodities", "tradeMatrix", "beams",
      "missiles",    "turrets", "missions",   "missionSpawns",  "shipNames",   "pirateNames"};
  return names;
}

// Gathers faults across all tables before it gives up, so one run shows a data editor everything
// that is wrong with the form. The result holds either content and no problems, or problems and a
// null content.
ContentLoad parseGalaxyContent(const std::function<std::optional<std::string>(const std::string& table)>& read) {
  ContentLoad out;
  GalaxyTables t;
  auto& P = out.problems;
  for (const std::string& table : galaxyTableNames()) {
    std::optional<std::string> text = read(table);
    if (!text) {
      P.push_back({table, 0, 0, "the file " + table + ".json is missing"});
      continue;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    json doc = json::parse(*text, nullptr, false);
    // The order of these tests matters. The object test and contains must come before doc["rows"],
    // because operator[] on a non-const document adds a missing key or throws on a value of the
    // wrong type.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
      P.push_back({table, 0, 0, "the file is not a table: a JSON object with a \"rows\" list is expected"});
      continue;
    }
    if (table == "sectorNames")
      readRows(table, doc, SECTOR_NAME_FIELDS, P, [&](const RowReader& r) {
        SectorNameRow s;
        s.id = r.integer(1);
        s.name = r.text(2);
        s.region = r.text(3);
        s.mapX = r.number(4);
        s.mapY = r.number(5);
        s.tier = r.integer(6);
        s.firstEnemyClass = r.integer(7);
        // Fields 8 to 13 fill counts 0 to 5, the ships of six consecutive enemy classes from
        // firstEnemyClass on.
        for (int k = 0; k < 6; ++k) s.enemyCounts[size_t(k)] = r.integer(8 + k);
        s.mines = r.integer(17);
        t.sectorNames.push_back(s);
      });
    else if (table == "sectors")
      readRows(table, doc, SECTOR_FIELDS, P, [&](const RowReader& r) {
        MapObjectRow o;
        o.sector = r.integer(1);
        o.id = r.integer(2);
        o.cellX = r.number(3);
        o.cellY = r.number(4);
        o.name = r.text(5);
        o.kindWord = r.text(6);
        // The name wins over the kind word: a row named "player" marks the start position whatever
        // its sixth field says.
        o.kind = o.name == "player" ? ObjectKind::player : kindOf(o.kindWord);
        o.alliance = r.text(7);
        o.frame = r.integer(8);
        o.platforms = r.integer(9);
        o.picture = r.integer(10);
        o.attitude = r.integer(11);
        o.defenders = r.integer(12);
        o.population = r.text(13);
        o.description = r.text(14);
        t.sectors.push_back(o);
      });
    else if (table == "enemyShips")
      readRows(table, doc, ENEMY_FIELDS, P, [&](const RowReader& r) {
        // Filled by position in the order of EnemyClassRow's members, so reordering that struct
        // would misplace values without a compile error. Family, speed and the two unused columns
        // are skipped.
        t.enemyShips.push_back({r.text(1), r.number(3), r.number(7), r.number(8), r.number(9), r.number(10),
                                r.integer(11)});
      });
    else if (table == "asteroidFields")
      readRows(table, doc, FIELD_FIELDS, P, [&](const RowReader& r) {
        t.asteroidFields.push_back({r.integer(1), r.number(2), r.number(3), r.number(4), r.number(5), r.number(6),
                                    r.text(7), r.number(8), r.number(9), r.integer(10), r.integer(11), r.number(12),
                                    r.text(13)});
      });
    else if (table == "commodities")
      readRows(table, doc, COMMODITY_FIELDS, P,
               [&](const RowReader& r) { t.commodities.push_back({r.integer(1), r.text(2), r.number(3)}); });
    else if (table == "tradeMatrix")
      readRows(table, doc, tradeFields(), P, [&](const RowReader& r) {
        TradeMatrixRow m;
        m.id = r.integer(1);
        // Price k comes from field k + 1 and goes to index k - 1: commodity 1 is field 2 and
        // prices[0], commodity 38 is field 39 and prices[37].
        for (int k = 1; k <= 38; ++k) m.prices[size_t(k - 1)] = r.number(k + 1);
        t.tradeMatrix.push_back(m);
      });
    else if (table == "beams")
      readRows(table, doc, BEAM_FIELDS, P, [&](const RowReader& r) {
        t.beams.push_back({r.integer(1), r.text(2), r.integer(3), r.integer(4), r.number(5), r.number(6),
                           r.number(7), r.number(8), r.number(9), r.number(10), r.number(11), r.integer(12)});
      });
    else if (table == "missiles")
      readRows(table, doc, MISSILE_FIELDS, P, [&](const RowReader& r) {
        // Jumps from field 3 to 5 because column 4 is unused, which puts the later missile columns
        // one place off those of turrets and beams.
        t.missiles.push_back({r.integer(1), r.text(2), r.integer(3), r.integer(5), r.number(6), r.number(7),
                              r.number(8), r.number(9), r.number(10), r.integer(11)});
      });
    else if (table == "turrets")
      readRows(table, doc, TURRET_FIELDS, P, [&](const RowReader& r) {
        t.turrets.push_back({r.integer(1), r.text(2), r.integer(3), r.integer(4), r.number(5), r.number(6),
                             r.number(7), r.number(8), r.number(9), r.number(10), r.number(11)});
      });
    else if (table == "missions")
      readRows(table, doc, MISSION_FIELDS, P, [&](const RowReader& r) {
        // Starts at field 2; the first column is checked for form but not kept.
        t.missions.push_back({r.integer(2), r.number(3), r.integer(4), r.text(5), r.boolean(6), r.text(7),
                              r.text(8), r.text(9)});
      });
    else if (table == "missionSpawns")
      readRows(table, doc, SPAWN_FIELDS, P, [&](const RowReader& r) {
        MissionSpawnRow m;
        m.mission = r.integer(1);
        m.step = r.integer(2);
        m.label = r.text(3);
        m.kind = r.text(4);
        m.radius = r.number(7);
        m.count = r.integer(8);
        // The type must be asked first, since reading a string as a number throws. The member not
        // chosen keeps its default, so a radio row has enemyClass 0, which no enemyShips row
        // matches.
        if (r.isText(9)) m.radioText = r.text(9);
        else m.enemyClass = r.integer(9);
        m.frame = r.integer(10);
        m.action = r.text(11);
        m.message = r.text(12);
        t.missionSpawns.push_back(m);
      });
    else if (table == "shipNames" || table == "pirateNames")
      readRows(table, doc, NAME_FIELDS, P, [&](const RowReader& r) {
        (table == "shipNames" ? t.shipNames : t.pirateNames).push_back(r.text(1));
      });
  }
  // One bad row anywhere keeps content null. That is why the rule checks can take a vector index
  // plus one as the row number in the file: no row was dropped on the way. The tables are moved,
  // so t must not be used afterwards.
  if (P.empty()) out.content = std::make_shared<const GalaxyContent>(std::move(t));
  return out;
}

// Supplies just the source of the text; keeping it apart from the parsing lets parseGalaxyContent
// run on tables from elsewhere, such as strings in memory.
ContentLoad loadGalaxyContent() {
  return parseGalaxyContent(
      [](const std::string& table) { return eng::readFile(eng::resourcePath("galaxy/" + table + ".json")); });
}

}  // namespace galactic
