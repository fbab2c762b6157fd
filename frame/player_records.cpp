/*
 * Moves the player's records between their files and the app state, and gives checked access to
 * settings keys. Reads judge each value as they go and fall back to a default without touching
 * what is stored; setters write to the table in memory, and only a save puts it on disk. Loading
 * accepts a record only if it is the right kind of table, an object for settings and a list for
 * the others, so later code can index it without asking again.
 */
#include "frame/player_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "frame/credentials.h"
#include "frame/records.h"

namespace frame {

namespace files {
std::string sectorSavedGame(int mission) { return std::to_string(mission) + "stplayer.json"; }
}  // namespace files

const char* fileOf(Record r) {
  switch (r) {
    case Record::settings: return files::SETTINGS;
    case Record::missions: return files::MISSIONS;
    case Record::fleet: return files::FLEET;
    case Record::galacticFleet: return files::GALACTIC_FLEET;
    case Record::cargo: return files::CARGO;
  }
  // Reached only by a value outside the enumerators; the switch has no default case.
  return files::SETTINGS;
}

namespace {

bool keyed(Record r) { return r == Record::settings; }
bool rightKind(Record r, const Table& t) { return keyed(r) ? t.is_object() : t.is_array(); }

}  // namespace

double checkedNumber(const Table& rec, const std::string& key, double fallback, double lo, double hi) {
  if (!rec.is_object()) return fallback;
  auto it = rec.find(key);
  if (it == rec.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  // The finite check also refuses infinity when the bounds themselves are infinite, as they are
  // for crystals and prestige.
  return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

int checkedInt(const Table& rec, const std::string& key, int fallback) {
  // Truncation toward zero, as the screens always read these; anything an
  // int cannot hold would make the conversion undefined.
  double v = checkedNumber(rec, key, fallback, double(INT_MIN), double(INT_MAX));
  // 7.9 gives 7 and -7.9 gives -7, while 3e9 is past a 32-bit int and has already become the
  // fallback.
  return int(v);
}

bool isCredential(const std::string& text, std::size_t max) {
  if (text.size() > max) return false;
  // The null character needs its own test, because strchr finds the terminator of the allowed set
  // and would accept it. An empty text passes, and callers read it as unset.
  for (char c : text)
    if (c == '\0' || !std::strchr(CREDENTIAL_CHARS, c)) return false;
  return true;
}

// ---- settings keys ----

Difficulty SettingsView::difficulty() const { return difficultyOf(difficultyWord()); }
std::string SettingsView::difficultyWord() const { return textKey(*t_, "difficulty", "normal"); }
void SettingsKeys::setDifficulty(const std::string& d) { (*w_)["difficulty"] = d; }

namespace {
// An infinite bound, for fields where any finite number is valid.
constexpr double ANY = HUGE_VAL;
}

double SettingsView::crystals() const { return checkedNumber(*t_, "crystals", 0, -ANY, ANY); }
void SettingsKeys::setCrystals(double v) { (*w_)["crystals"] = numberValue(v); }
double SettingsView::credits() const { return checkedNumber(*t_, "credits", 0, 0, CREDITS_LIMIT); }
// Values that are not finite are stored as 0, since clamping would let NaN through. A negative
// amount also becomes 0.
void SettingsKeys::setCredits(double v) {
  (*w_)["credits"] = numberValue(std::isfinite(v) ? std::clamp(v, 0.0, CREDITS_LIMIT) : 0);
}
double SettingsView::prestige() const { return checkedNumber(*t_, "prestige", 0, -ANY, ANY); }
void SettingsKeys::setPrestige(double v) { (*w_)["prestige"] = numberValue(v); }
// Unlike credits, a rank out of range moves to the nearest end: 20 reads as 13 and 0 as 1. Only a
// value that is no usable number takes the default.
int SettingsView::rank() const { return std::clamp(checkedInt(*t_, "rank", 1), 1, RANK_COUNT); }
void SettingsKeys::setRank(int v) { (*w_)["rank"] = v; }
std::string SettingsView::playerName() const {
  std::string v = textKey(*t_, "playername");
  return isCredential(v, NAME_LIMIT) ? v : "";
}
void SettingsKeys::setPlayerName(const std::string& v) { (*w_)["playername"] = v; }
std::string SettingsView::password() const {
  std::string v = textKey(*t_, "password");
  return isCredential(v, PASSWORD_LIMIT) ? v : "";
}
void SettingsKeys::setPassword(const std::string& v) { (*w_)["password"] = v; }
std::string SettingsView::language() const { return textKey(*t_, "language"); }
void SettingsKeys::setLanguage(const std::string& v) { (*w_)["language"] = v; }
int SettingsView::controlMode() const { return checkedInt(*t_, "taptofire", 0); }
void SettingsKeys::setControlMode(int v) { (*w_)["taptofire"] = v; }

int SettingsView::currentShip() const {
  // Two checks are needed: the range turns 0 and 21 into 1, and the floor comparison does the same
  // for 3.5, which would otherwise be cut to ship 3.
  double v = checkedNumber(*t_, "currentship", 1, 1, FLEET_COUNT);
  return v == std::floor(v) ? int(v) : 1;
}
void SettingsKeys::setCurrentShip(int v) { (*w_)["currentship"] = v; }

double SettingsView::perObject(const std::string& list, int i) const {
  if (!t_->is_object() || i < 1) return 0;
  auto it = t_->find(list);
  // The size is compared before the entry is read, so an index past a short list gives 0.
  if (it == t_->end() || !it->is_array() || size_t(i) > it->size()) return 0;
  const Table& v = (*it)[size_t(i - 1)];
  return v.is_number() && std::isfinite(v.get<double>()) ? v.get<double>() : 0;
}

bool SettingsView::perObjectFlag(const std::string& list, int i) const { return perObject(list, i) == 1; }

void SettingsKeys::setPerObject(const std::string& list, int i, double v) {
  if (i < 1) return;
  // Indexing creates a missing key as null, which the next line turns into a list; a stored value
  // of another type is replaced too. Writing entry 4 to a list of one pads three zeros, and the
  // last of them is then overwritten.
  Table& l = (*w_)[list];
  if (!l.is_array()) l = Table::array();
  while (l.size() < size_t(i)) l.push_back(0);
  l[size_t(i - 1)] = numberValue(v);
}

// ---- the records ----

Table& PlayerRecords::held(Record r) {
  switch (r) {
    case Record::settings: return a_.mySettings;
    case Record::missions: return a_.myMissions;
    case Record::fleet: return a_.myShips;
    case Record::galacticFleet: return a_.myGShips;
    case Record::cargo: return a_.myCargo;
  }
  return a_.mySettings;
}

bool PlayerRecords::save(Record r) { return saveTable2(held(r), fileOf(r)); }

bool PlayerRecords::reload(Record r) {
  // The file is read into a separate table first, so a failed load leaves the held copy as it was.
  auto t = fresh(r);
  if (!t) return false;
  held(r) = std::move(*t);
  return true;
}

void PlayerRecords::loadOrCreate(Record r, const std::function<Table()>& defaults) {
  const std::string name = fileOf(r);
  LoadResult loaded = loadTable2Status(name);
  if (loaded.table && rightKind(r, *loaded.table)) {
    held(r) = std::move(*loaded.table);
    return;
  }
  // A table still present here decoded but is of the wrong kind, since the right kind has returned
  // above. The file must be set aside before the defaults are saved under the same name, or the
  // player's data would be overwritten. A file that is simply missing skips this step.
  if (loaded.status == LoadStatus::undecodable || loaded.status == LoadStatus::notATable || loaded.table) {
    if (setAsideAsBad(name)) eng::logLine(name + " does not decode; kept as " + name + ".bad");
  }
  held(r) = defaults();
  saveTable2(held(r), name);
}

// Reads the file and not the held copy, so changes in memory that have not been saved do not show
// up here.
std::optional<Table> PlayerRecords::fresh(Record r) {
  auto t = loadTable2(fileOf(r));
  if (!t || !rightKind(r, *t)) return std::nullopt;
  return t;
}

// The held copy is not updated; it stays behind the file until a reload, and saving it before then
// would undo this write.
bool PlayerRecords::write(Record r, const Table& t) { return saveTable2(t, fileOf(r)); }

std::optional<Table> PlayerRecords::freshMissionResult() {
  auto t = loadTable2(files::MISSION_RESULT);
  if (!t || !t->is_object()) return std::nullopt;
  return t;
}

bool PlayerRecords::writeMissionResult(const Table& t) { return saveTable2(t, files::MISSION_RESULT); }

PlayerRecords records() { return PlayerRecords(app()); }

}  // namespace frame
