#pragma once
// The rules behind the settings screen, apart from its widgets: the language
// cycle, the name and password rule, and how the difficulty and control-mode
// widgets map to the settings record.
#include <cstddef>
#include <string>

#include "frame/credentials.h"
#include "frame/difficulty.h"

namespace meta {

using frame::CREDENTIAL_CHARS;
using frame::isCredential;
using frame::NAME_LIMIT;
using frame::PASSWORD_LIMIT;

// The text cut to its first `max` characters; "" when it holds a character
// outside the allowed set, so it can never build a file name or a request.
std::string checkedCredential(const std::string& text, size_t max);
// The record's name and password as they may be used (checkedCredential of each).
std::string usableName(const std::string& stored);
std::string usablePassword(const std::string& stored);

struct LanguageStep {
  std::string name;  // the display name the button and the record take
  std::string code;  // the new lang
};
// One press of the language button from the stored display name; a name that
// is not one of the ten starts the cycle again at English.
LanguageStep nextLanguage(const std::string& current);

// taptofire of a control-mode cell (1..3), or -1 for any other cell.
int controlModeOfCell(int cell);
// The radio selected for a stored difficulty: 1 Easy, 2 Normal, 3 Hard
// (an unknown word shows Hard).
int difficultyRadio(frame::Difficulty stored);
// The difficulty BACK writes from the radios read in order, the last one
// on winning; `old` when none is on.
std::string difficultyOfRadios(bool easy, bool normal, bool hard, const std::string& old);

// The ship-pack bar's text for a value: "Complete: " and the whole part of
// 100 x value, then "%".
std::string downloadBarText(double value);

}  // namespace meta
