// Every text the game looks up by a literal key is in the table in all ten
// languages, with the English text equal to its key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "frame/app_state.h"
#include "frame/translations.h"
#include "harness/harness.h"

TEST(UnitFrameTranslationKeys, EveryLiteralKeyInTheSourcesHasTenLanguages) {
  harness::Harness h;
  ASSERT_TRUE(frame::loadTranslations());
  // tr("...") with a plain literal; keys built at run time are checked by
  // the tests of their own screens.
  std::regex call(R"re(\btr\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  std::set<std::string> keys;
  for (const char* dir : {"frame", "sector", "meta", "galactic"}) {
    std::filesystem::path root = std::filesystem::path(QUORVANE_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        std::string k = (*it)[1];
        // Undo the escapes the sources use in keys.
        std::string out;
        for (size_t i = 0; i < k.size(); ++i) {
          if (k[i] == '\\' && i + 1 < k.size()) {
            ++i;
            out += k[i] == 'n' ? '\n' : k[i];
          } else {
            out += k[i];
          }
        }
        keys.insert(out);
      }
    }
  }
  auto& t = frame::app().translations;
  for (auto& key : keys) {
    auto it = t.find(key);
    if (it == t.end()) {
      ADD_FAILURE() << "no translation for \"" << key << "\"";
      continue;
    }
    for (auto& code : frame::languageCodes()) {
      auto jt = it->second.find(code);
      EXPECT_TRUE(jt != it->second.end() && !jt->second.empty()) << "\"" << key << "\" [" << code << "]";
    }
    EXPECT_EQ(it->second.at("en"), key);
  }
}
