#pragma once
// The one translation table (assets/translations.json): English text ->
// language code -> text, for the ten languages. Callers join looked-up texts
// into captions, so a lookup always yields a text.
#include <string>
#include <vector>

namespace frame {

// The ten codes in the order of `languages`.
const std::vector<std::string>& languageCodes();
// The ten display names, as the settings record stores them.
const std::vector<std::string>& languageNames();
// Display name of a code ("English" for any other) and code of a display
// name ("en" for any other).
std::string languageOfCode(const std::string& code);
std::string codeOfLanguage(const std::string& name);

// Reads the table from the resource folder into app().translations and sets
// app().languages; false when the file is missing or malformed.
bool loadTranslations(const std::string& resourceName = "translations.json");
// The text of a key in app().lang. A key or language the table lacks yields
// the key itself, and one console line per missing key.
std::string tr(const std::string& key);

// The English rank titles 1..11; ranks 12 to 16 repeat the eleventh.
const std::vector<std::string>& englishRankTitles();
// Sets app().ranks to the titles of app().lang, or English for a value that
// is not one of the ten codes.
void setRankTitles();
// The title of a rank (1..16; out-of-range ranks read as the nearest end).
std::string rankTitle(int rank);

}  // namespace frame
