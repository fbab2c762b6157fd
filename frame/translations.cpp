/*
 * Loads the text table into the shared app state and answers lookups from it in the current
 * language. A main file and the parts in a folder are merged into one map, keyed by English text
 * and then by language code. tr reads app().lang at each call, but setRankTitles copies the rank
 * titles into a list, so it has to run again after the language or the table changes.
 */
#include "frame/translations.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"
#include "frame/app_state.h"

namespace frame {

namespace {
const std::vector<std::string> CODES = {"en", "fr", "de", "pt", "es", "ja", "ko", "zh", "ru", "it"};
// Runs parallel to CODES: the two conversion functions match by index, so both lists must keep the
// same order and length.
const std::vector<std::string> NAMES = {"English", "Français", "Deutsch", "Português", "Español",
                                        "日本語",  "한국어",   "中文",    "русский",   "italiano"};
const std::vector<std::string> RANKS_EN = {"Ensign",    "Lieutenant Jr", "Lieutenant Sr", "Lieutenant Cmdr",
                                           "Commander", "Captain",       "Commodore",     "Rear Admiral",
                                           "Admiral",   "Fleet Admiral", "Fleet Commander"};
constexpr int RANK_COUNT = 16;

bool isCode(const std::string& c) {
  for (auto& k : CODES)
    if (k == c) return true;
  return false;
}

// A text of the table, or nothing (with the console line) when it lacks it.
const std::string* lookup(const std::string& key, const std::string& lang) {
  auto& t = app().translations;
  auto it = t.find(key);
  if (it != t.end()) {
    auto jt = it->second.find(lang);
    if (jt != it->second.end()) return &jt->second;
  }
  eng::logOnce("translation missing: \"" + key + "\"");
  return nullptr;
}
}  // namespace

const std::vector<std::string>& languageCodes() { return CODES; }
const std::vector<std::string>& languageNames() { return NAMES; }

std::string languageOfCode(const std::string& code) {
  for (size_t i = 0; i < CODES.size(); ++i)
    if (CODES[i] == code) return NAMES[i];
  return "English";
}

std::string codeOfLanguage(const std::string& name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return CODES[i];
  return "en";
}

namespace {
bool mergeTable(const std::string& resourceName) {
  auto text = eng::readFile(eng::resourcePath(resourceName));
  if (!text) {
    eng::logLine("translations: " + resourceName + " is missing");
    return false;
  }
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // The parser is told not to throw; bad JSON gives a discarded value, which fails this test just
  // as a valid array or number does.
  if (!j.is_object()) {
    eng::logLine("translations: " + resourceName + " does not parse");
    return false;
  }
  auto& t = app().translations;
  for (auto& [key, byLang] : j.items()) {
    if (!byLang.is_object()) continue;
    // Merges by language: a later file adds to a key's row and overwrites only the languages it
    // names.
    auto& row = t[key];
    for (auto& [code, s] : byLang.items())
      if (s.is_string()) row[code] = s.get<std::string>();
  }
  return true;
}
}  // namespace

bool loadTranslations(const std::string& resourceName) {
  auto& a = app();
  a.languages = NAMES;
  a.translations.clear();
  bool ok = mergeTable(resourceName);
  // Each part of the game keeps its texts in a file of its own beside the
  // main table; together they are the one table.
  std::error_code ec;
  std::vector<std::string> parts;
  for (auto& e : std::filesystem::directory_iterator(eng::resourcePath("translations"), ec))
    if (e.path().extension() == ".json") parts.push_back("translations/" + e.path().filename().string());
  // Directory order is unspecified; sorting fixes which file wins when two give the same text.
  std::sort(parts.begin(), parts.end());
  // The merge stands left of the && so that one failed file does not keep the rest from loading.
  for (auto& p : parts) ok = mergeTable(p) && ok;
  return ok;
}

std::string tr(const std::string& key) {
  const std::string* s = lookup(key, app().lang);
  return s ? *s : key;
}

const std::vector<std::string>& englishRankTitles() { return RANKS_EN; }

void setRankTitles() {
  auto& a = app();
  std::string code = isCode(a.lang) ? a.lang : "en";
  a.ranks.clear();
  for (int r = 1; r <= RANK_COUNT; ++r) {
    // Ranks past the list reuse its last entry: rank 12 gives index min(12, 11) - 1 = 10, "Fleet
    // Commander".
    const std::string& key = RANKS_EN[size_t(std::min(r, int(RANKS_EN.size())) - 1)];
    if (code == "en") {
      a.ranks.push_back(key);
    } else {
      const std::string* s = lookup(key, code);
      a.ranks.push_back(s ? *s : key);
    }
  }
}

std::string rankTitle(int rank) {
  auto& r = app().ranks;
  // Until setRankTitles has run the list is empty, and clamp needs an upper bound of at least 1.
  if (r.empty()) return RANKS_EN[0];
  rank = std::clamp(rank, 1, int(r.size()));
  return r[size_t(rank - 1)];
}

}  // namespace frame
