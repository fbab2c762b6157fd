/*
 * Carries the player's backup out and back as plain functions of JSON tables, with no state kept
 * between calls. On the way out the record's bytes are Base64-encoded and joined with the file
 * name into a form body. On the way back a record passes checkBackup, whose result is what
 * migrateBackup expects, since the migration does not test the lists' shape again. The migration
 * works on copies, and its order matters: row counts are settled first, then ships are renamed by
 * row number, then new rows go in.
 */
#include "meta/backup_rules.h"

#include <openssl/evp.h>

#include "engine/net/query.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "meta/settings_rules.h"
#include "meta/upgrade_catalogue.h"

namespace meta {

namespace {
using eng::net::Encoding;

// Both bounds are inclusive, and a single element that is not an array fails the whole list. Only
// the outer shape is tested; how long a row is and what its fields hold is not.
bool isRowList(const Table* t, size_t lo, size_t hi) {
  if (!t->is_array() || t->size() < lo || t->size() > hi) return false;
  for (const Table& r : *t)
    if (!r.is_array()) return false;
  return true;
}

// Anything but an array counts as no rows, so the two setters below leave it alone instead of
// indexing it.
int rows(const Table& list) { return list.is_array() ? int(list.size()) : 0; }

// Rows count from 1, so row 4 is index 3. A row past the end is skipped, which lets the renames
// run on a fleet of any length.
void setClass(Table& ships, int row, const char* cls) {
  if (row <= rows(ships)) frame::setField(ships[size_t(row - 1)], frame::ship::CLASS, cls);
}
void setName(Table& ships, int row, const char* name) {
  if (row <= rows(ships)) frame::setField(ships[size_t(row - 1)], frame::ship::NAME, name);
}

// The restore's renames, by the row numbers the fleet has before any row is
// added; they leave upgradelevel as it is.
void renameRestoredFleet(Table& ships, int level) {
  // The steps overlap, so they must run oldest first. For a level 8 record, row 5 becomes
  // "Perseus" here and "Meridian" in the next step, and row 11 goes from "Nova" to "Monarch". A
  // level 9 record gets only the next step.
  if (level < 9) {
    const std::pair<int, const char*> classes[] = {{4, "Chimera"}, {5, "Perseus"},     {6, "Concord"},
                                                   {7, "Insignia"}, {8, "Aquila"},     {9, "Envoy"},
                                                   {10, "Pathfinder"}, {11, "Nova"},  {12, "Nova"},
                                                   {15, "R7"}};
    for (auto [row, cls] : classes) setClass(ships, row, cls);
  }
  if (level < 10) {
    setClass(ships, 5, "Meridian");
    setClass(ships, 11, "Monarch");
    setName(ships, 11, "San Fransisco");
  }
  // Decided by the row count and not by the level. A fleet of 15 rows gains two inserted and three
  // appended ships, which makes 20.
  if (rows(ships) < frame::FLEET_COUNT) {
    setName(ships, 3, "Fargo");
    setName(ships, 4, "Ares");
    setClass(ships, 7, "Heavy Cruiser");
    setName(ships, 7, "Insignia");
    setClass(ships, 8, "Aquila");
    setName(ships, 11, "Envoy");
    setClass(ships, 12, "Pathfinder");
    setName(ships, 12, "Wayfarer");
    setName(ships, 15, "R7");
    setClass(ships, 15, "Battlecruiser");
    // The position is clamped to the end, because inserting past it would be undefined.
    auto insertAt = [&](int row, Table r) {
      size_t at = std::min(size_t(row - 1), ships.size());
      ships.insert(ships.begin() + std::ptrdiff_t(at), std::move(r));
    };
    // The higher row goes in first, so both numbers mean the old rows. "Pioneer" ends as row 5,
    // the old row 5 moves to 6, "Zephyr" stands at 7 and the old row 6 at 8.
    insertAt(6, frame::addedFleetRow("Zephyr"));
    insertAt(5, frame::addedFleetRow("Pioneer"));
    for (const char* cls : {"Nimbus", "Cruiser", "Nova B"}) ships.push_back(frame::addedFleetRow(cls));
  }
}
}  // namespace

std::string backupFileName(const std::string& name, const std::string& password) {
  // Both texts must come through their filters unchanged. A filtered name would point at some
  // other file, so the answer is "" instead.
  if (name.empty() || password.empty() || usableName(name) != name || usablePassword(password) != password) return "";
  return name + "~" + password + ".json";
}

// Reports the first fault only: emptiness of either text before the character rule, and the name
// before the password.
CredentialFault credentialFault(const std::string& storedName, const std::string& storedPassword) {
  if (storedName.empty() || storedPassword.empty()) return CredentialFault::missing;
  // Too long breaks the rule as a stray character does: a name is never cut
  // into another player's identity.
  if (!isCredential(storedName, NAME_LIMIT)) return CredentialFault::name;
  if (!isCredential(storedPassword, PASSWORD_LIMIT)) return CredentialFault::password;
  return CredentialFault::none;
}

Table makeBackup(const Table& settings, const Table& ships, const Table& missions,
                 const std::optional<Table>& upgrades) {
  Table b = Table::object();
  b["version"] = 1;
  b["settings"] = settings;
  b["ships"] = ships;
  b["missions"] = missions;
  // Without a catalogue the key is left out, not written as null: checkBackup accepts a missing
  // part but refuses one that is not a list of rows.
  if (upgrades) b["upgrades"] = *upgrades;
  return b;
}

std::string backupUploadBody(const std::string& fileBytes, const std::string& fileName) {
  // Built by hand: the server reads "image_file" first, and the Query class
  // keeps that order too, but the two fields use the unreserved encoding.
  eng::net::Query q(Encoding::Unreserved);
  // Base64 may contain "+", which a form decoder reads as a space, so the text has to be
  // percent-encoded before it is sent.
  q.add("image_file", base64Encode(fileBytes)).add("image_filename", fileName);
  return q.str();
}

std::string backupUploadUrl(const std::string& server) { return server + "/leaderboard/backupupload.php"; }

std::string restoreUrl(const std::string& server, const std::string& fileName) {
  // Only the file name is encoded; encoding the whole address would also escape the slashes of its
  // path.
  return server + "/playerbackups/" + eng::net::percentEncode(fileName, Encoding::Unreserved);
}

std::optional<PlayerBackup> checkBackup(const Table& t) {
  if (!t.is_object()) return std::nullopt;
  auto v = t.find("version");
  // Compared as a number, so 1 and 1.0 both pass while the text "1" does not.
  if (v == t.end() || !v->is_number() || v->get<double>() != 1) return std::nullopt;
  auto s = t.find("settings");
  if (s == t.end() || !s->is_object()) return std::nullopt;
  PlayerBackup b;
  b.settings = *s;
  struct Part {
    const char* key;
    size_t most;
    std::optional<Table>* into;
  };
  // A missing part leaves its optional empty, but a part that is present must be good: an empty
  // ships list, or one row above the limit, refuses the whole backup.
  for (Part p : {Part{"ships", size_t(frame::FLEET_COUNT), &b.ships},
                 Part{"missions", size_t(frame::MISSION_COUNT), &b.missions}, Part{"upgrades", size_t(MOST_CATALOGUE_ROWS), &b.upgrades}}) {
    auto it = t.find(p.key);
    if (it == t.end()) continue;
    if (!isRowList(&*it, 1, p.most)) return std::nullopt;
    *p.into = *it;
  }
  return b;
}

Table restoreDefaultFleet() {
  struct Row {
    const char *cls, *name, *owned;
    double f[11];
  };
  // Each row gives three texts and eleven numbers in the order of the ship record's fields, since
  // fields are read by position. Only the first ship is owned.
  static const Row ROWS[] = {
      {"Scout", "Calvin", "yes", {32000, 2500, 2000, 2, 35, 120, 1.2, 1, 1, 550, 2}},
      {"Escort", "Nelson", "no", {42000, 3000, 2500, 3, 40, 150, 1.3, 1, 2, 575, 2}},
      {"Cruiser", "Rodney", "no", {56000, 4000, 3000, 4, 45, 200, 1.4, 2, 3, 600, 3}},
      {"Cruiser", "Titan", "no", {76000, 4500, 3500, 5, 50, 250, 1.5, 2, 4, 625, 3}},
      {"Medium Escort", "Steadfast", "no", {140000, 5000, 4000, 5, 55, 300, 1.6, 3, 5, 650, 4}},
      {"Medium Cruiser", "Concord", "no", {220000, 5500, 4500, 7, 60, 350, 1.7, 3, 6, 675, 4}},
      {"Medium Cruiser", "Perseus", "no", {340000, 6000, 5000, 8, 65, 400, 1.8, 4, 7, 700, 5}},
      {"Heavy Cruiser", "Challenger", "no", {500000, 6500, 5500, 9, 70, 450, 1.9, 4, 8, 725, 5}},
      {"Heavy Cruiser", "Nova", "no", {900000, 7000, 6000, 9, 75, 500, 2, 5, 8, 750, 6}},
      {"Star Cruiser", "Formidable", "no", {1500000, 7500, 6500, 10, 80, 550, 2.1, 5, 8, 775, 6}},
      {"Star Cruiser", "Skywatcher", "no", {900000, 8000, 7000, 10, 85, 600, 2.2, 6, 8, 800, 7}},
      {"Nova", "Victory", "no", {3500000, 8500, 7500, 10, 90, 650, 2.3, 6, 8, 825, 8}},
      {"Vanguard", "Sao Paulo", "no", {2500000, 9000, 8000, 10, 95, 700, 2.4, 7, 8, 850, 7}},
      {"Experimental", "Furious", "no", {3500000, 9500, 8500, 10, 100, 750, 2.5, 7, 8, 875, 6}},
      {"Stealth", "Widowmaker", "no", {4000000, 10000, 9000, 10, 110, 800, 2.6, 8, 8, 900, 5}},
  };
  Table fleet = Table::array();
  for (const Row& r : ROWS) {
    // The 14 listed fields are padded with zeros up to FIELD_COUNT.
    Table row = Table::array({r.cls, r.name, r.owned});
    for (double v : r.f) row.push_back(frame::numberValue(v));
    while (row.size() < size_t(frame::ship::FIELD_COUNT)) row.push_back(0);
    fleet.push_back(std::move(row));
  }
  return fleet;
}

RestoredRecords migrateBackup(const PlayerBackup& b) {
  RestoredRecords out;
  out.settings = b.settings;
  Table& s = out.settings;
  for (auto [key, max] : {std::pair<const char*, size_t>{"playername", NAME_LIMIT}, {"password", PASSWORD_LIMIT}})
    if (frame::hasKey(s, key) && !(s[key].is_string() && isCredential(s[key].get<std::string>(), max))) s[key] = "";
  if (!frame::hasKey(s, "version")) frame::addVersion2Keys(s);

  out.ships = b.ships ? *b.ships : restoreDefaultFleet();
  // Kept in a local because the last step may write 7 into the same key, while every step has to
  // judge by the level as it was before.
  int level = frame::checkedInt(s, "upgradelevel", 0);
  // The hub load's row count steps first (repair to 13 rows, top-up to 15),
  // so the restore's own step brings any short fleet to 20 and the next
  // hub load finds nothing left to add.
  frame::repairFleetRows(out.ships);
  frame::topUpFleet(out.ships);
  renameRestoredFleet(out.ships, level);

  if (b.upgrades) {
    // All seven steps: an old backup's catalogue lacks the early blocks too,
    // and skipping them would put levels bought on other ships' rows.
    out.upgrades = *b.upgrades;
    growCatalogue(*out.upgrades);
  }

  if (b.missions) {
    out.missions = *b.missions;
    frame::growMissionBlock(*out.missions, 50, 31, 52);
    frame::growMissionBlock(*out.missions, 60, 53, 60);
    frame::growMissionBlock(*out.missions, 76, 61, 76);
  }
  // Runs last, and sets both keys even when the backup has no missions. A record at 7 or above
  // keeps its own upgradelevel and currentship.
  if (level < 7) {
    if (out.missions) frame::setFactions(*out.missions);
    s["upgradelevel"] = 7;
    s["currentship"] = 1;
  }
  return out;
}

std::string base64Encode(const std::string& bytes) {
  // Four characters for every three bytes begun: 4 bytes give 4 * (6 / 3) = 8. EVP_EncodeBlock
  // also writes a zero byte after the text, which it does not count and which falls on the
  // string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  out.resize(size_t(n));
  return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(3 * (text.size() / 4), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  size_t pad = text.empty() ? 0 : (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
  // "TQ==" decodes to n = 3 with two padding signs, so one byte remains, "M".
  out.resize(size_t(n) - pad);
  return out;
}

}  // namespace meta
