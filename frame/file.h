#pragma once
// Saved tables: one JSON table a file in the documents folder, enciphered so
// that `openssl enc -d -rc2-40-cbc -pbkdf2 -iter 1000 -md sha256 -a -A` with
// the game's pass phrase reads it back ("Salted__" header, PBKDF2-SHA256 key
// and IV, PKCS#7 padding, one line of Base64). Every call is synchronous and
// handles one whole file; the storage keeps no state beyond the switch and
// the pass phrase, both held by the current runtime.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace frame {

using Table = nlohmann::json;

// True (as each runtime starts): files hold the enciphered form; false:
// plain JSON. A file in the other form does not load.
bool encryptedSaveData();
void setEncryptedSaveData(bool on);

// Loads the legacy and default cipher providers (once per process), sets the
// switch and reads the pass phrase setting. Save and load call it when it has
// not run yet in this runtime.
void initStorage();
// The pass phrase in use (for tools and tests; never log it).
const std::string& savedTablePassPhrase();

enum class LoadStatus {
  ok,
  missing,       // no such file, or it cannot be opened
  empty,         // the file holds no text
  undecodable,   // not Base64, does not decipher, not valid JSON, a key
                 // written twice, or far larger than any record we write
  notATable,     // valid JSON, but not an object or array
  refusedName,   // the name could reach outside the documents folder
};

// No record the game writes comes near this (the largest, a crowded saved
// sector, is a few hundred kilobytes); a bigger file is refused unread, so a
// damaged one cannot take the memory that decoding it whole would.
constexpr std::size_t MAX_SAVED_FILE_BYTES = 4u << 20;

// The JSON text as a table, or nothing when it is not valid JSON or a table
// in it holds one key twice (which value counts would be a guess).
std::optional<Table> parseRecord(const std::string& json);

struct LoadResult {
  std::optional<Table> table;
  LoadStatus status = LoadStatus::missing;
};

// A name is used unchanged as a file in the documents folder; an empty name
// or one with a path separator, "..", a NUL or a control character is refused.
bool isSafeFileName(const std::string& name);

// Writes atomically: a temporary file in the same folder, flushed to disk and
// renamed over the old one. On any failure returns false and leaves the old
// file as it was.
bool saveTable2(const Table& t, const std::string& name);
// The table, or nothing when the file is missing, empty or does not decode.
std::optional<Table> loadTable2(const std::string& name);
// As loadTable2, with the reason when it gives nothing.
LoadResult loadTable2Status(const std::string& name);
// Removes the file; writes "file removed" or "file does not exist" and the
// system's reason to the console.
void deleteSave(const std::string& name);
// Our tables are values, so a copy is already independent; kept for callers.
Table deepCopy(const Table& t);
// Renames the file to "<name>.bad", replacing an older one, so a damaged
// record can still be recovered after its defaults are written.
bool setAsideAsBad(const std::string& name);

// The enciphered form of a text and back (Base64 of "Salted__", salt and
// cipher text). decipherText gives nothing when any step fails.
std::string encipherText(const std::string& plain, const std::string& phrase);
std::optional<std::string> decipherText(const std::string& base64, const std::string& phrase);

}  // namespace frame
