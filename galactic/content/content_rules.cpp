/*
 * Checks loaded galaxy tables against the rules of play and lists each breach by table, row and
 * field. validateGalaxy runs a Checker, whose methods each walk one table or a related group, look
 * things up in other tables where a rule spans them, and append to a shared list. The free
 * functions below it work out asteroid counts, label boxes and gate links, and the checks use them
 * too. Checks do not stop at the first fault, and none relies on an earlier one having passed, so
 * each guards its own lookups. sectorRowDigest stands apart and condenses a sector's object ids
 * into one number.
 */
#include "galactic/content/content_rules.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "engine/format.h"
#include "frame/records.h"

namespace galactic {

namespace {

std::string num(double v) { return eng::formatNumber(v); }

// The kinds that must have a valid docking picture and attitude. Pirate bases count here although
// isDockable leaves them out; suns, gates and ships belong to neither group.
bool isPlaceKind(ObjectKind k) {
  return k == ObjectKind::planet || k == ObjectKind::base || k == ObjectKind::shipyard || k == ObjectKind::pirate ||
         k == ObjectKind::funbase;
}
// A pirate base is always hostile, so no ship docks there.
bool isDockable(ObjectKind k) {
  return k == ObjectKind::planet || k == ObjectKind::base || k == ObjectKind::shipyard || k == ObjectKind::funbase;
}

// Made for a single run over one content. It holds references, so the content must outlive it, and
// the only thing it changes is its list of violations.
class Checker {
public:
  explicit Checker(const GalaxyContent& c) : c_(c), t_(c.tables()) {}

  // The order of the calls sets the order of the report and nothing else, because the checks share
  // no state but out_. The list is moved out at the end, so a Checker should not be run twice.
  std::vector<Violation> run() {
    sectorNames();
    sectors();
    gates();
    enemyShips();
    asteroidFields();
    commodities();
    tradeMatrix();
    weapons();
    missions();
    names();
    return std::move(out_);
  }

private:
  // Row and field count from 1 as in the files. Row 0 stands for the table as a whole, which
  // Violation::text prints in place of a row number.
  void add(const std::string& table, int row, int field, const std::string& msg) {
    out_.push_back({table, row, field, msg});
  }
  // Classes are row numbers from 1. The lower bound is tested before the cast to size_t, where a
  // negative class would turn into a huge number.
  bool classExists(int c) const { return c >= 1 && size_t(c) <= t_.enemyShips.size(); }

  // ---- sectorNames ----
  void sectorNames() {
    const auto& rows = t_.sectorNames;
    // A short table is reported at the first row it lacks: 39 rows give a fault at row 40.
    if (rows.size() < 41) add("sectorNames", int(rows.size()) + 1, 1, "missing: the table needs exactly 41 rows");
    if (rows.size() > 41) add("sectorNames", 42, 1, "one row too many: the table needs exactly 41 rows");
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      int n = int(i + 1);
      if (r.id != n) add("sectorNames", n, 1, "sector id " + num(r.id) + " must equal the row number " + num(n));
      for (int k = 0; k < 6; ++k) {
        int count = r.enemyCounts[size_t(k)];
        if (count < 0) add("sectorNames", n, 8 + k, "an enemy count cannot be negative");
        // A count of 0 may point past the end of enemyShips, as no ship is asked for. With
        // firstEnemyClass 38 and 40 classes, the counts for classes 38 to 40 may be positive,
        // while a positive count at k = 3 asks for class 41 and is reported at field 11.
        if (count > 0 && !classExists(r.firstEnemyClass + k))
          add("sectorNames", n, 8 + k,
              "counts " + num(count) + " ships of enemy class " + num(r.firstEnemyClass + k) + ", which enemyShips lacks");
        if (n == TRAINING_SECTOR && count != 0)
          add("sectorNames", n, 8 + k, "the training sector has no initial enemies");
      }
      if (r.mines < 0) add("sectorNames", n, 17, "the mine count cannot be negative");
    }
    // Labels of sectors 1..39 on the galactic map.
    std::vector<std::pair<int, LabelBox>> boxes;
    // The bound is i + 2 rather than size() - 2, which would wrap round for a table of fewer than
    // two rows. With the full 41 rows, i ends at 38, which is sector 39.
    for (size_t i = 0; i < rows.size() && i + 2 < rows.size(); ++i) {
      LabelBox b = sectorLabelBox(rows[i]);
      int n = int(i + 1);
      if (b.x < 0 || b.x + b.w > MAP_PICTURE) add("sectorNames", n, 4, "the map label leaves the 500 x 500 picture");
      if (b.y < 0 || b.y + b.h > MAP_PICTURE) add("sectorNames", n, 5, "the map label leaves the 500 x 500 picture");
      // Compares with the boxes of earlier rows only, so an overlapping pair is reported once, at
      // the later row.
      for (auto& [m, other] : boxes)
        if (b.overlaps(other)) add("sectorNames", n, 4, "the map label overlaps the label of sector " + num(m));
      boxes.push_back({n, b});
    }
  }

  // ---- sectors: every object row ----
  void sectors() {
    std::map<int, int> idRow;  // object id -> first row
    std::map<int, int> playerRow;
    std::map<int, std::vector<const MapObjectRow*>> suns;
    // Suns are gathered in a pass of their own because a sun's row may come after the planets it
    // is measured against. The pointers stay good since the table is not changed here.
    for (const auto& r : t_.sectors)
      if (r.kind == ObjectKind::sun) suns[r.sector].push_back(&r);
    for (size_t i = 0; i < t_.sectors.size(); ++i) {
      const auto& r = t_.sectors[i];
      int n = int(i + 1);
      if (r.sector < 1 || r.sector > TRAINING_SECTOR) add("sectors", n, 1, "sector " + num(r.sector) + " is not 1 to 40");
      // The upper limit keeps objects on the map: cell 31 lies at 31 x 2048 = 63488 map units,
      // inside the 64000 of a sector, while cell 32 would be at 65536.
      if (r.cellX < 1 || r.cellX > 31) add("sectors", n, 3, "cell " + num(r.cellX) + " is not 1 to 31");
      if (r.cellY < 1 || r.cellY > 31) add("sectors", n, 4, "cell " + num(r.cellY) + " is not 1 to 31");
      if (r.isPlayer()) {
        if (playerRow.count(r.sector))
          add("sectors", n, 5, "a second \"player\" row in sector " + num(r.sector) + " (the first is row " +
                                   num(playerRow[r.sector]) + ")");
        else playerRow[r.sector] = n;
        // A player row marks a position and not an object, so its id, frame and attitude are not
        // checked and its id does not count as used.
        continue;
      }
      if (r.kind == ObjectKind::unknown) add("sectors", n, 6, "unknown kind \"" + r.kindWord + "\"");
      // Gate ids are destinations and repeat from sector to sector, so they are kept out of the
      // uniqueness test.
      if (!r.isGate()) {
        // An id out of range is reported once and not remembered, so a repeat of it gets the range
        // message and not a second one about duplicates.
        if (r.id < FIRST_OBJECT_ID || r.id > LAST_OBJECT_ID)
          add("sectors", n, 2, "object id " + num(r.id) + " is not 41 to 541 (the settings lists' range above the gates')");
        else if (idRow.count(r.id))
          add("sectors", n, 2, "object id " + num(r.id) + " is already used by row " + num(idRow[r.id]));
        else idRow[r.id] = n;
      }
      frames(r, n);
      // Either platforms or defenders will do. The rule covers planets and bases alone; other
      // hostile kinds pass.
      if ((r.kind == ObjectKind::planet || r.kind == ObjectKind::base) && r.attitude == 3 && r.platforms <= 0 &&
          r.defenders <= 0)
        add("sectors", n, 12, "a hostile " + r.kindWord + " needs defenders or platforms, or it can never surrender");
      if (r.platforms < 0) add("sectors", n, 9, "platforms cannot be negative");
      if (r.defenders < 0) add("sectors", n, 12, "defenders cannot be negative");
      if (isDockable(r.kind))
        for (const MapObjectRow* s : suns[r.sector]) {
          // Distance between centres in map units. A planet at cell (10, 10) and a sun at (13, 14)
          // are 5 cells apart, so d is 5 x 2048 = 10240.
          double d = std::hypot(r.mapX() - s->mapX(), r.mapY() - s->mapY());
          if (d < SUN_RING + SUN_CLEARANCE)
            add("sectors", n, 3, "a dockable " + r.kindWord + " " + num(std::round(d)) + " map units from the sun " +
                                     s->name + ": keep it " + num(SUN_RING + SUN_CLEARANCE) + " away");
        }
    }
  }

  // Limits depend on the kind because each kind draws from its own frame range. Suns, gates and
  // unknown kinds match no branch and get no message here.
  void frames(const MapObjectRow& r, int n) {
    // Both limits are inclusive, and the field number is passed in so that the message points at
    // the offending column.
    auto range = [&](int field, int v, int lo, int hi, const std::string& what) {
      if (v < lo || v > hi) add("sectors", n, field, what + " " + num(v) + " is not " + num(lo) + " to " + num(hi));
    };
    // Frames above these are the gate, the black hole and the selection markers.
    if (r.kind == ObjectKind::planet) range(8, r.frame, 1, 60, "planet frame");
    if (r.kind == ObjectKind::base || r.kind == ObjectKind::shipyard || r.kind == ObjectKind::pirate ||
        r.kind == ObjectKind::funbase)
      range(8, r.frame, 1, 59, "base frame");
    if (r.kind == ObjectKind::ship) range(8, r.frame, 1, 10, "capital-ship frame");
    if (isPlaceKind(r.kind)) {
      range(10, r.picture, 1, 80, "docking picture");
      range(11, r.attitude, 1, 3, "attitude");
    }
  }

  // ---- gates: ids are destinations, links come in pairs ----
  void gates() {
    std::map<int, std::map<int, int>> gateRow;  // sector -> destination -> row
    for (size_t i = 0; i < t_.sectors.size(); ++i) {
      const auto& r = t_.sectors[i];
      if (!r.isGate()) continue;
      int n = int(i + 1);
      // Gates with a bad destination are reported and left out of gateRow, so they do not cause a
      // second message about a missing gate back.
      if (r.id < 1 || r.id > TRAINING_SECTOR) {
        add("sectors", n, 2, "a jumpgate's id is its destination, 1 to 40; " + num(r.id) + " is none");
        continue;
      }
      if (r.id == r.sector) {
        add("sectors", n, 2, "a jumpgate cannot lead to its own sector");
        continue;
      }
      // Keeps the first gate of a repeated pair, which is the row that later messages name.
      if (gateRow[r.sector].count(r.id)) {
        add("sectors", n, 2, "a second gate to sector " + num(r.id) + " (the first is row " +
                                 num(gateRow[r.sector][r.id]) + ")");
        continue;
      }
      gateRow[r.sector][r.id] = n;
    }
    // gateRow[dest] can add an empty entry while the loops run. That is fine with std::map, whose
    // iterators stay valid on insertion, and an empty entry has no gates to report; a container
    // that rehashes would not allow it.
    for (auto& [sector, dests] : gateRow)
      for (auto& [dest, row] : dests)
        if (!gateRow[dest].count(sector))
          add("sectors", row, 2, "sector " + num(dest) + " has no gate back to sector " + num(sector));
    // The pairing test alone would not demand this gate, since a training sector with no gates at
    // all has no broken pairs.
    if (!gateRow[TRAINING_SECTOR].count(1))
      add("sectors", firstRowOf(TRAINING_SECTOR), 2, "the training sector needs the gate with id 1 that its hints lead to");
    bool intoTraining = false;
    for (auto& [sector, dests] : gateRow)
      if (sector != TRAINING_SECTOR && dests.count(TRAINING_SECTOR)) intoTraining = true;
    if (!intoTraining) add("sectors", 0, 2, "no gate with id 40 leads into the training sector");
    // The search follows gates in their own direction from the raw rows, not from gateRow. Pairing
    // does not imply this: two groups of sectors could each be linked both ways and still be cut
    // off from one another.
    std::vector<int> reach = reachableFromStart(c_);
    std::set<int> reached(reach.begin(), reach.end());
    for (int s = 1; s <= TRAINING_SECTOR; ++s)
      if (!reached.count(s)) add("sectors", firstRowOf(s), 2, "sector " + num(s) + " cannot be reached by jumpgate from sector 1");
  }

  // Gives 0 for a sector without rows, which turns the fault into one about the whole table.
  int firstRowOf(int sector) const {
    for (size_t i = 0; i < t_.sectors.size(); ++i)
      if (t_.sectors[i].sector == sector) return int(i + 1);
    return 0;
  }

  // ---- enemyShips ----
  void enemyShips() {
    const auto& rows = t_.enemyShips;
    // A minimum and not an exact size: classes above 40 are allowed and go through the same checks
    // below.
    if (rows.size() < 40)
      add("enemyShips", int(rows.size()) + 1, 1,
          "missing: at least 40 classes (random encounters in the training sector ask for class 40)");
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      int n = int(i + 1);
      // Pairs each figure with its column in the file, so a single loop can report the right field
      // for all five.
      std::pair<int, double> figures[] = {{3, r.firepower}, {7, r.hull}, {8, r.shields}, {9, r.xp}, {10, r.reward}};
      // Written as a negated comparison so that NaN, which compares false with everything, is
      // reported as well.
      for (auto [f, v] : figures)
        if (!(v > 0)) add("enemyShips", n, f, "every figure must be above 0, not " + num(v));
      if (r.frame < 1 || r.frame > 63) add("enemyShips", n, 11, "frame " + num(r.frame) + " is not 1 to 63");
    }
  }

  // ---- asteroidFields ----
  void asteroidFields() {
    static const std::set<std::string> shapes = {"circle", "arc", "point", "line"};
    static const std::set<std::string> contents = {"asteroids", "mines", "cargo"};
    std::map<int, int> asteroids;
    // The whole extent must fit. With a margin of 8000, v may run from 8000 to 56000; with 0, from
    // 0 to 64000.
    auto inside = [](double v, double margin) { return v - margin >= 0 && v + margin <= SECTOR_SIZE; };
    for (size_t i = 0; i < t_.asteroidFields.size(); ++i) {
      const auto& r = t_.asteroidFields[i];
      int n = int(i + 1);
      if (r.sector < 1 || r.sector > TRAINING_SECTOR) add("asteroidFields", n, 1, "sector " + num(r.sector) + " is not 1 to 40");
      if (!shapes.count(r.shape)) add("asteroidFields", n, 7, "unknown shape \"" + r.shape + "\"");
      if (!contents.count(r.content)) add("asteroidFields", n, 13, "unknown content \"" + r.content + "\"");
      // Circles have a fixed radius whatever field 4 says, and points and lines have none. An arc
      // is tested with its full radius on both sides, even if it covers a small angle.
      double radius = r.shape == "circle" ? 8000 : r.shape == "arc" ? r.radius : 0;
      if (!inside(r.x, radius)) add("asteroidFields", n, 2, "the field leaves the map (x " + num(r.x) + ", radius " + num(radius) + ")");
      if (!inside(r.y, radius)) add("asteroidFields", n, 3, "the field leaves the map (y " + num(r.y) + ", radius " + num(radius) + ")");
      // The start of a line was tested above as x and y with margin 0; this adds its end.
      if (r.shape == "line") {
        if (!inside(r.x2, 0)) add("asteroidFields", n, 5, "the line's end leaves the map");
        if (!inside(r.y2, 0)) add("asteroidFields", n, 6, "the line's end leaves the map");
      }
      int before = asteroids[r.sector];
      asteroids[r.sector] += fieldAsteroids(r);
      // Reports just the row that takes the sector over the limit. The total never falls, because
      // fieldAsteroids gives nothing below 0, so the condition holds at most once for each sector.
      if (before <= MAX_SECTOR_ASTEROIDS && asteroids[r.sector] > MAX_SECTOR_ASTEROIDS)
        add("asteroidFields", n, 11, "sector " + num(r.sector) + " reaches " + num(asteroids[r.sector]) +
                                         " asteroids; the saved sector keeps 99");
    }
  }

  // ---- commodities ----
  void commodities() {
    const auto& rows = t_.commodities;
    if (rows.size() < 38) add("commodities", int(rows.size()) + 1, 1, "missing: the table needs exactly 38 rows");
    if (rows.size() > 38) add("commodities", 39, 1, "one row too many: the table needs exactly 38 rows");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
      int n = int(i + 1);
      if (rows[i].number != n) add("commodities", n, 1, "number " + num(rows[i].number) + " must equal the row number");
      // Remembers the first row of each name, so a third copy is also reported against the first.
      if (seen.count(rows[i].name)) add("commodities", n, 2, "\"" + rows[i].name + "\" is already row " + num(seen[rows[i].name]));
      else seen[rows[i].name] = n;
      if (!(rows[i].value > 0)) add("commodities", n, 3, "a value must be above 0");
    }
    // Metal asteroids name their ore by these rows ("16~Gold").
    static const std::pair<int, const char*> ores[] = {{4, "Tungsten"}, {5, "Titanium"}, {7, "Silver"},
                                                       {10, "Copper"},  {16, "Gold"},    {17, "Platinum"},
                                                       {30, "Super Alloys"}, {34, "Neodymium"}};
    // Rows beyond the end of a short table are skipped; the size check has already reported them,
    // and reading them would run past the vector.
    for (auto [row, name] : ores)
      if (size_t(row) <= rows.size() && rows[size_t(row - 1)].name != name)
        add("commodities", row, 2, std::string("the ore of this row is \"") + name + "\"");
  }

  // ---- tradeMatrix ----
  void tradeMatrix() {
    std::map<int, int> seen;
    for (size_t i = 0; i < t_.tradeMatrix.size(); ++i) {
      const auto& r = t_.tradeMatrix[i];
      int n = int(i + 1);
      const MapObjectRow* place = nullptr;
      // Player rows and gates are passed over because their id field does not identify an object:
      // a gate's id is a sector number and could otherwise match by chance.
      for (const auto& o : t_.sectors)
        if (!o.isPlayer() && !o.isGate() && o.id == r.id) {
          place = &o;
          break;
        }
      // place stays null when no object has the id, so the null test must come first.
      if (!place || (place->kind != ObjectKind::planet && place->kind != ObjectKind::base))
        add("tradeMatrix", n, 1, "object id " + num(r.id) + " is no planet or base");
      if (seen.count(r.id)) add("tradeMatrix", n, 1, "object id " + num(r.id) + " already has row " + num(seen[r.id]));
      else seen[r.id] = n;
      bool sells = false;
      for (int k = 1; k <= 38; ++k) {
        // The sign tells selling from buying, so 0 would mean neither. Commodity k is in field k +
        // 1, which puts commodity 38 at field 39.
        if (r.price(k) == 0) add("tradeMatrix", n, k + 1, "a price cannot be 0");
        if (r.price(k) < 0) sells = true;
      }
      // No single price is to blame, so the fault goes to field 2, the first price.
      if (!sells) add("tradeMatrix", n, 2, "the place sells nothing: at least one price must be negative");
    }
  }

  // ---- beams, missiles, turrets ----
  struct WeaponView {
    int number, weaponClass;
    double price, tradeIn, range, rate;
    int frame;
  };
  // Field numbers of the table's class, trade-in, range, rate of fire and
  // projectile frame (0: the table has none).
  void weaponTable(const std::string& table, const std::vector<WeaponView>& rows, int classField, int tradeInField,
                   int rangeField, int rateField, int frameField) {
    std::set<int> classes;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& w = rows[i];
      int n = int(i + 1);
      classes.insert(w.weaponClass);
      if (w.number != n) add(table, n, 1, "weapon number " + num(w.number) + " must equal the row number");
      // Equal prices are allowed; only a trade-in above the price lets a player gain by buying and
      // selling back.
      if (w.tradeIn > w.price)
        add(table, n, tradeInField, "trade-in " + num(w.tradeIn) + " above the price " + num(w.price) +
                                        " (buying and selling back would make money)");
      if (!(w.range > 0)) add(table, n, rangeField, "range must be above 0");
      // The interval shrinks to nothing as the rate nears 7.6: a rate of 3.6 gives (7.6 - 3.6) x
      // 150 = 600 ms, and 7.6 gives 0.
      if (rateField && !(w.rate < 7.6))
        add(table, n, rateField, "rate of fire " + num(w.rate) + " must be below 7.6 (the repeat interval is (7.6 - rate) x 150 ms)");
      if (frameField && (w.frame < 1 || w.frame > 16))
        add(table, n, frameField, "frame " + num(w.frame) + " is not within the missile sequence's 16");
    }
    // Each class needs at least one weapon. A gap belongs to no row, so it is reported for the
    // whole table. Classes outside 1 to 11 are not faulted.
    for (int c = 1; c <= 11; ++c)
      if (!classes.count(c)) add(table, 0, classField, "no weapon of class " + num(c) + " (the shop offers classes 1 to 11)");
  }

  void weapons() {
    std::vector<WeaponView> b, m, u;
    for (const auto& r : t_.beams) b.push_back({r.number, r.weaponClass, r.price, r.tradeIn, r.range, r.rateOfFire, 0});
    for (const auto& r : t_.missiles) m.push_back({r.number, r.weaponClass, r.price, r.tradeIn, r.range, 0, r.frame});
    for (const auto& r : t_.turrets) u.push_back({r.number, r.weaponClass, r.price, r.tradeIn, r.range, r.rateOfFire, 0});
    // The numbers are the columns of each file and must follow the layouts in the loader. Missiles
    // differ from the other two: trade-in is field 10, range is field 8, and they have a frame but
    // no rate.
    weaponTable("beams", b, 3, 11, 7, 8, 0);
    weaponTable("missiles", m, 3, 10, 8, 0, 11);
    weaponTable("turrets", u, 3, 11, 7, 8, 0);
    // The weapons the default galactic fleet carries must exist.
    for (int ship = 1; ship <= frame::GALACTIC_COUNT; ++ship) {
      frame::Table row = frame::defaultGalacticRow(ship);
      struct Fit {
        const char* table;
        int field;
        size_t rows;
        bool optional;
      } fits[] = {{"beams", frame::gship::BEAM, t_.beams.size(), false},
                  {"missiles", frame::gship::MISSILE, t_.missiles.size(), false},
                  {"turrets", frame::gship::TURRET, t_.turrets.size(), true}};
      for (const Fit& f : fits) {
        int w = int(frame::numField(row, f.field));
        // For turrets 0 means that none is fitted. Beams and missiles are not optional, so 0 there
        // falls through to the fault.
        if (f.optional && w == 0) continue;
        // Weapon numbers equal row numbers, so the size of the table is enough to tell whether a
        // weapon exists.
        if (w < 1 || size_t(w) > f.rows)
          add(f.table, w, 1, "missing: galactic ship " + num(ship) + " is fitted with this weapon by default");
      }
    }
  }

  // ---- missions and their steps ----
  void missions() {
    std::map<int, int> ids;
    for (size_t i = 0; i < t_.missions.size(); ++i) {
      const auto& m = t_.missions[i];
      int n = int(i + 1);
      if (ids.count(m.id)) add("missions", n, 2, "mission id " + num(m.id) + " is already row " + num(ids[m.id]));
      else ids[m.id] = n;
      if (m.steps < 1) add("missions", n, 4, "a mission needs at least one step");
    }
    static const std::set<std::string> kinds = {"player", "beacon", "civvy", "cargo", "collider", "missionCargo",
                                                "pirate", "planet", "base", "missionWreck", "asteroid", "wormhole",
                                                "mine field", "asteroidfield"};
    std::map<std::pair<int, int>, int> cargoRow;
    for (size_t i = 0; i < t_.missionSpawns.size(); ++i) {
      const auto& r = t_.missionSpawns[i];
      int n = int(i + 1);
      if (!ids.count(r.mission)) add("missionSpawns", n, 1, "no mission has id " + num(r.mission));
      if (!kinds.count(r.kind)) add("missionSpawns", n, 4, "unknown kind \"" + r.kind + "\"");
      if ((r.kind == "beacon" || r.kind == "collider") && !(r.radius > 0))
        add("missionSpawns", n, 7, "a " + r.kind + " needs a radius above 0 to be touched");
      // A row that spawns nobody may leave its class at 0. A radio text in field 9 also leaves it
      // at 0, so a pirate row with a count of 1 and a text there is reported.
      if ((r.kind == "beacon" || r.kind == "collider" || r.kind == "pirate") && r.count >= 1 && !classExists(r.enemyClass))
        add("missionSpawns", n, 9, "enemy class " + num(r.enemyClass) + " is not in enemyShips");
      // Keyed by mission and step together, so one mission may have a cargo in each of its steps.
      if (r.kind == "missionCargo") {
        auto key = std::make_pair(r.mission, r.step);
        if (cargoRow.count(key))
          add("missionSpawns", n, 4, "a second mission cargo in one step (the first is row " + num(cargoRow[key]) + ")");
        else cargoRow[key] = n;
      }
    }
    for (size_t i = 0; i < t_.missions.size(); ++i) {
      const auto& m = t_.missions[i];
      // Missions with ids of 999 or less are not offered on the board and are not held to this
      // rule.
      if (!m.offered()) continue;
      for (int step = 1; step <= m.steps; ++step) {
        auto rows = c_.missionSpawns(m.id, step);
        // One row that can finish the step is enough; the others may be scenery.
        bool ends = false;
        for (const MissionSpawnRow* r : rows) {
          // Counts only if there are enemies of a class that exists, so a step resting on a bad
          // class gets this fault as well as the one above.
          if ((r->kind == "beacon" || r->kind == "collider" || r->kind == "pirate") && r->count >= 1 &&
              classExists(r->enemyClass))
            ends = true;
          if (r->kind == "missionCargo" && r->count >= 1) ends = true;
          // A planet or base stands for the return to the giver, so it needs no count.
          if (r->kind == "planet" || r->kind == "base") ends = true;
        }
        if (ends) continue;
        // Without rows there is nothing in missionSpawns to point at, so the mission's own step
        // count is named. Otherwise the last row of the step is named; the empty test also makes
        // rows.back() valid.
        if (rows.empty())
          add("missions", int(i + 1), 4, "step " + num(step) + " of job " + num(m.id) + " has no missionSpawns rows");
        else
          add("missionSpawns", spawnRowNumber(rows.back()), 8,
              "step " + num(step) + " of job " + num(m.id) +
                  " cannot end: it needs a beacon, collider or pirate with enemies, a mission cargo or a return to the giver");
      }
    }
  }
  // Finds the row number by pointer distance, so r must point into the vector of missionSpawns
  // itself. A pointer to a copy would give a meaningless number.
  int spawnRowNumber(const MissionSpawnRow* r) const { return int(r - t_.missionSpawns.data()) + 1; }

  void names() {
    if (t_.shipNames.size() < 30) add("shipNames", int(t_.shipNames.size()) + 1, 1, "missing: at least 30 ship names");
    if (t_.pirateNames.size() < 30) add("pirateNames", int(t_.pirateNames.size()) + 1, 1, "missing: at least 30 pirate names");
  }

  const GalaxyContent& c_;
  const GalaxyTables& t_;
  std::vector<Violation> out_;
};

}  // namespace

// Counts the points from one angle to the other, both ends included. The count sets the spacing
// for a full turn and not for the arc: 0 to 360 with 8 gives steps of 45 and 9 points, and 0 to 90
// with 4 gives 2. An end below the start runs backwards. A count under 1 returns early, which
// avoids dividing by zero and a step that never reaches the end.
int circlePointCount(double startAngle, double endAngle, int count) {
  if (count < 1) return 0;
  double step = 360.0 / count;
  int n = 0;
  // Summed in double precision as makeCircle sums them, so a rounding that
  // carries the last sum past the end drops that point here too.
  if (endAngle >= startAngle)
    for (double a = startAngle; a <= endAngle; a += step) ++n;
  else
    for (double a = startAngle; a >= endAngle; a -= step) ++n;
  return n;
}

// Asteroids one field row adds to its sector: points times asteroids per point, or 0 for mines and
// cargo. A circle with 8 points and 2 per point gives 9 x 2 = 18, because its first and last
// points fall on the same angle and both count. A "point" is one point whatever its points field
// says, and negative figures count as 0.
int fieldAsteroids(const AsteroidFieldRow& f) {
  if (f.content != "asteroids") return 0;
  int points = 0;
  if (f.shape == "circle") points = circlePointCount(0, 360, f.points);
  else if (f.shape == "arc") points = circlePointCount(f.startAngle, f.endAngle, f.points);
  else if (f.shape == "point") points = 1;
  else if (f.shape == "line") points = std::max(0, f.points);
  // Points are capped before the multiplication, so the result can still exceed the cap when
  // perPoint is above 1.
  return std::min(points, MAX_SECTOR_ASTEROIDS) * std::max(0, f.perPoint);
}

LabelBox sectorLabelBox(const SectorNameRow& row) {
  // An icon of about the text's height, then the name at about 0.6 of the
  // font size a character.
  const double font = 7, icon = 12;
  // Width is the icon, a gap of 2 and 4.2 for each character. With mapX 268, mapY 255 and a name
  // of 5 letters, the box starts at (100, 100) and is 12 + 2 + 21 = 35 wide and 12 high.
  return {(row.mapX - 65) / 2.03, (row.mapY - 50) / 2.05, icon + 2 + 0.6 * font * double(row.name.size()), 12};
}

// Lists destinations for each sector in row order, as written: bad or repeated ones are kept. A
// sector without gates has no entry.
std::map<int, std::vector<int>> gateLinks(const GalaxyContent& content) {
  std::map<int, std::vector<int>> links;
  for (const auto& r : content.tables().sectors)
    if (r.isGate()) links[r.sector].push_back(r.id);
  return links;
}

// A breadth-first search from sector 1, which is in the result even if it has no rows. Gates 1 to
// 2, 1 to 3 and 2 to 4 give the order 1, 2, 3, 4. Destinations are not checked, so an invalid one
// in the data appears in the result too.
std::vector<int> reachableFromStart(const GalaxyContent& content) {
  auto links = gateLinks(content);
  std::vector<int> order{1};
  std::set<int> seen{1};
  std::deque<int> queue{1};
  while (!queue.empty()) {
    int s = queue.front();
    queue.pop_front();
    for (int d : links[s])
      if (seen.insert(d).second) {
        order.push_back(d);
        queue.push_back(d);
      }
  }
  return order;
}

// Depends on the ids of a sector's objects and on their order, so adding, removing or swapping
// rows changes it, while moving or renaming an object does not. That fits the rule that row order
// fixes the slots a saved sector refers to. A sector without objects gives the starting value of
// h.
uint64_t sectorRowDigest(const GalaxyContent& content, int sector) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](uint64_t v) {
    // Feeds the value in lowest byte first by shifting, so the result does not depend on the
    // machine's byte order.
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (const MapObjectRow* r : content.sectorObjects(sector))
    if (!r->isPlayer()) mix(uint64_t(int64_t(r->id)));
  return h;
}

// An empty result means that no rule was broken. The violations are returned by value, so they
// outlive the temporary Checker.
std::vector<Violation> validateGalaxy(const GalaxyContent& content) { return Checker(content).run(); }

}  // namespace galactic
