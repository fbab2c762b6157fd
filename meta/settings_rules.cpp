/*
 * Maps settings values to what the widgets show and back; each function works from its arguments
 * and the language lists, and changes no shared state.
 */
#include "meta/settings_rules.h"

#include <cmath>
#include <cstring>

#include "engine/format.h"
#include "frame/translations.h"

namespace meta {

std::string checkedCredential(const std::string& text, size_t max) {
  // The whole text is checked, not just the part kept: a stray byte past the
  // cut still means the text did not come from our keyboard.
  if (!isCredential(text, text.size())) return "";
  return text.substr(0, std::min(max, text.size()));
}

std::string usableName(const std::string& stored) { return checkedCredential(stored, NAME_LIMIT); }
std::string usablePassword(const std::string& stored) { return checkedCredential(stored, PASSWORD_LIMIT); }

LanguageStep nextLanguage(const std::string& current) {
  const auto& names = frame::languageNames();
  const auto& codes = frame::languageCodes();
  // A name not in the list leaves next at 0, and the modulo sends the last one there too: of ten
  // names, index 9 gives (9 + 1) % 10 = 0.
  size_t next = 0;
  for (size_t p = 0; p < names.size(); ++p)
    if (names[p] == current) next = (p + 1) % names.size();
  return {names[next], codes[next]};
}

int controlModeOfCell(int cell) { return cell >= 1 && cell <= 3 ? cell - 1 : -1; }

int difficultyRadio(frame::Difficulty stored) {
  switch (frame::knownOr(stored, frame::Difficulty::Hard)) {
    case frame::Difficulty::Easy: return 1;
    case frame::Difficulty::Normal: return 2;
    default: return 3;
  }
}

std::string difficultyOfRadios(bool easy, bool normal, bool hard, const std::string& old) {
  // Later tests overwrite earlier ones, so with easy and hard both on the result is "hard".
  std::string d = old;
  if (easy) d = "easy";
  if (normal) d = "normal";
  if (hard) d = "hard";
  return d;
}

std::string downloadBarText(double value) {
  // Rounding down keeps 100% from showing before the value reaches 1: 0.456 gives 45%.
  return "Complete: " + eng::formatNumber(std::floor(100 * value)) + "%";
}

}  // namespace meta
