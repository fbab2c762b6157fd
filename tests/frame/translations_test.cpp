// The translation table: every key the frame looks up has all ten
// languages, and a lookup that misses yields the key and one console line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "frame/app_state.h"
#include "frame/text_keys.h"
#include "frame/translations.h"
#include "harness/harness.h"

namespace {

// Loads the translation table before each test and checks it from two sides. The keys listed for
// ranks, hub, help and the back button must have a text in every language code, and lookups must
// fall back in a fixed way when the key or the language is unknown. The current language is a
// field of the shared app state, so tests set it first, and rank titles are rebuilt with
// setRankTitles after each change before they are read.
class UnitFrameTranslations : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a table.
    ASSERT_TRUE(frame::loadTranslations());
  }
  harness::Harness h;
};

TEST_F(UnitFrameTranslations, EveryLookedUpKeyHasAllTenLanguages) {
  std::vector<std::string> keys(frame::englishRankTitles().begin(), frame::englishRankTitles().end());
  keys.insert(keys.end(), frame::HUB_KEYS.begin(), frame::HUB_KEYS.end());
  keys.insert(keys.end(), frame::HELP_KEYS.begin(), frame::HELP_KEYS.end());
  keys.push_back(frame::BACK_KEY);
  auto& t = frame::app().translations;
  for (auto& key : keys) {
    auto it = t.find(key);
    ASSERT_NE(it, t.end()) << key;
    for (auto& code : frame::languageCodes()) {
      auto jt = it->second.find(code);
      ASSERT_NE(jt, it->second.end()) << key << " [" << code << "]";
      EXPECT_FALSE(jt->second.empty()) << key << " [" << code << "]";
    }
    EXPECT_EQ(it->second.at("en"), key);
  }
}

TEST_F(UnitFrameTranslations, EveryLanguageHasItsOwnRankTitles) {
  for (auto& code : frame::languageCodes()) {
    frame::app().lang = code;
    frame::setRankTitles();
    // Indices 0 to 10 are ranks 1 to 11; the higher ranks repeat the eleventh title and are left
    // out.
    std::set<std::string> distinct(frame::app().ranks.begin(), frame::app().ranks.begin() + 11);
    EXPECT_EQ(distinct.size(), 11u) << code;
  }
}

TEST_F(UnitFrameTranslations, LookupInTheCurrentLanguage) {
  frame::app().lang = "ja";
  EXPECT_EQ(frame::tr("Yes"), "はい");
  frame::app().lang = "ru";
  EXPECT_EQ(frame::tr("Shields"), "Щиты");
}

TEST_F(UnitFrameTranslations, MissingKeyOrLanguageYieldsTheKeyAndLogsOnce) {
  eng::clearConsoleLines();
  frame::app().lang = "fr";
  EXPECT_EQ(frame::tr("No such caption"), "No such caption");
  EXPECT_EQ(frame::tr("No such caption"), "No such caption");
  frame::app().lang = "xx";
  // Here the key exists and only the language is unknown; the key still comes back.
  EXPECT_EQ(frame::tr("Yes"), "Yes");
  auto& lines = eng::consoleLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("No such caption") != std::string::npos; }),
            1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"Yes\"") != std::string::npos; }),
            1);
}

TEST_F(UnitFrameTranslations, UnknownLanguageGivesEnglishRankTitles) {
  // "FR" shows that letter case counts, and "en-US" that a region suffix is not stripped.
  for (const char* lang : {"", "en-US", "xx", "FR"}) {
    frame::app().lang = lang;
    frame::setRankTitles();
    EXPECT_EQ(frame::rankTitle(1), "Ensign") << lang;
    EXPECT_EQ(frame::rankTitle(13), "Fleet Commander") << lang;
  }
}

}  // namespace
