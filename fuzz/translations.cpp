// The translation table as shipped in the resource folder. Whatever it
// holds, loading answers true or false and every lookup yields a text.
#include "frame/app_state.h"
#include "frame/translations.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  frame::resetApp();
  fuzz::writeFile(fuzz::resourcesDir() + "/translations.json", fuzz::text(data, size));
  (void)frame::loadTranslations();
  auto& a = frame::app();
  std::vector<std::string> keys(frame::englishRankTitles().begin(), frame::englishRankTitles().end());
  for (auto& [key, row] : a.translations) {
    keys.push_back(key);
    if (keys.size() > 40) break;
  }
  std::vector<std::string> langs = frame::languageCodes();
  langs.push_back("xx");
  for (auto& lang : langs) {
    a.lang = lang;
    for (auto& k : keys) (void)frame::tr(k);
    frame::setRankTitles();
    if (a.ranks.size() != 16) fuzz::fail("rank titles are not sixteen");
    for (int r : {-1, 0, 1, 11, 16, 17}) (void)frame::rankTitle(r);
  }
  frame::resetApp();
  fuzz::endOfInput();
  return 0;
}
