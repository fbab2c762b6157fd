#pragma once
// The player's saved records as one layer: their file names (spelled here
// and nowhere else), loading them into the app state, saving them, the fresh
// copies some screens read straight from the files, and typed access to the
// settings keys the screens use. Records stay the JSON tables they are saved
// as, so keys no screen reads and values of an unexpected type survive a
// load and a save unchanged; the field layout of the rows is in records.h.
#include <functional>
#include <optional>
#include <string>

#include "frame/app_state.h"
#include "frame/difficulty.h"
#include "frame/file.h"

namespace frame {

// The saved files of the player's records.
namespace files {
inline constexpr char SETTINGS[] = "st2.json";
inline constexpr char MISSIONS[] = "ms.json";
inline constexpr char FLEET[] = "sh.json";           // the sector fleet
inline constexpr char GALACTIC_FLEET[] = "shg.json";
inline constexpr char CARGO[] = "cg.json";
inline constexpr char UPGRADES[] = "ug.json";
// What sector play hands the result screen.
inline constexpr char MISSION_RESULT[] = "missionend.json";
// The sector's saved game of a mission, "<mission>stplayer.json".
std::string sectorSavedGame(int mission);
}  // namespace files

// The records the app state holds a copy of.
enum class Record { settings, missions, fleet, galacticFleet, cargo };
const char* fileOf(Record r);

// Typed reading of a settings table's keys. Numbers are checked as they are
// read: a value that is missing, not a number, not finite, not representable
// in the reader's type or outside the field's range reads as the field's
// default; the stored value stays as it is until a setter replaces it.
class SettingsView {
public:
  explicit SettingsView(const Table& t) : t_(&t) {}

  Difficulty difficulty() const;      // Normal when absent
  std::string difficultyWord() const;  // as stored, for the screen that writes it back
  double crystals() const;         // 0 when absent
  double credits() const;          // 0 to CREDITS_LIMIT; 0 when absent or outside
  double prestige() const;
  int rank() const;  // 1 to RANK_COUNT; 1 when absent, the nearest end past either
  // "playername" and "password" within the credential rule, else "" (unset);
  // never log the password.
  std::string playerName() const;
  std::string password() const;
  std::string language() const;    // the display name, "English"
  int controlMode() const;         // "taptofire": 0 when absent
  int currentShip() const;         // 1 to 20; anything else reads as 1
  // Entry i (from 1) of a per-object list ("unlockedSystems", for one); 0
  // when the list or the entry is absent or not a finite number.
  double perObject(const std::string& list, int i) const;
  // A per-object flag ("unlockedSystems", "unlockedJumpgates"): set exactly
  // when the entry is 1. Writers write only 0 or 1, so any other value is
  // damage and reads as not set.
  bool perObjectFlag(const std::string& list, int i) const;

protected:
  const Table* t_;
};

// Far above any fortune play can make; a stored value past it is damage.
constexpr double CREDITS_LIMIT = 1e12;
// The rank table's length: the titles and the badges 241 to 253.
constexpr int RANK_COUNT = 13;

// Typed writing as well. Whole numbers are written without a fraction.
class SettingsKeys : public SettingsView {
public:
  explicit SettingsKeys(Table& t) : SettingsView(t), w_(&t) {}

  void setDifficulty(const std::string& d);
  void setCrystals(double v);
  void setCredits(double v);  // kept within 0 to CREDITS_LIMIT
  void setPrestige(double v);
  void setRank(int v);
  void setPlayerName(const std::string& v);
  void setPassword(const std::string& v);
  void setLanguage(const std::string& v);
  void setControlMode(int v);
  void setCurrentShip(int v);
  // Writes entry i, padding a short list with zeros.
  void setPerObject(const std::string& list, int i, double v);

  Table& table() { return *w_; }

private:
  Table* w_;
};

// A checked number of a keyed record, for keys without an accessor.
// Missing, not a number, not finite or outside [lo, hi]: the fallback.
double checkedNumber(const Table& rec, const std::string& key, double fallback, double lo, double hi);
// As a whole number: the value truncated toward zero, when it fits an int.
int checkedInt(const Table& rec, const std::string& key, int fallback);

// The records of one app state. Cheap to make: it only refers to the state.
class PlayerRecords {
public:
  explicit PlayerRecords(AppState& a) : a_(a) {}

  // The copy the app state holds (mySettings, myMissions, myShips, myGShips, myCargo).
  Table& held(Record r);
  SettingsKeys settings() { return SettingsKeys(a_.mySettings); }

  // Writes the held copy; false when the write fails (the old file stays).
  bool save(Record r);
  // Replaces the held copy from its file when the file loads as the right
  // kind of table (keyed settings, listed rows); otherwise leaves it and
  // returns false.
  bool reload(Record r);
  // Loads the held copy, or writes the defaults when the file reads as
  // nothing. A file that exists but does not decode, or holds the wrong kind
  // of table, is set aside as "<name>.bad" first, so the player's data can
  // still be recovered.
  void loadOrCreate(Record r, const std::function<Table()>& defaults);

  // Fresh copies: every call reads the file again; nothing when it is
  // missing, does not decode or holds the wrong kind of table.
  static std::optional<Table> fresh(Record r);
  // Writes a table that is not the held copy (a fresh copy changed).
  static bool write(Record r, const Table& t);

  // The mission result, a keyed record read fresh each time.
  static std::optional<Table> freshMissionResult();
  static bool writeMissionResult(const Table& t);

private:
  AppState& a_;
};

// The records of the current runtime's app state.
PlayerRecords records();

}  // namespace frame
